#pragma once

class CDocument;

// What part of a document changed, for a view that can redraw just that part. A document
// derives the hints it sends; a view that does not know one redraws everything.
class CUpdateHint {
public:
    virtual ~CUpdateHint() = default;
};

// Something that shows a document: told after every change, and asked to hand over edits
// it still holds (a half-typed field) before the document is checked or saved.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    // Anything may have changed: show the document afresh.
    virtual void OnUpdate(CDocument &document) = 0;
    // Only what the hint names changed; by default the view is redrawn as a whole.
    virtual void OnHintedUpdate(CDocument &document, const CUpdateHint &hint) { OnUpdate(document); }
    virtual void CommitEdits(CDocument &document) {}
};
