#pragma once

class CDocument;

// Something that shows a document: told after every change, and asked to hand over edits
// it still holds (a half-typed field) before the document is checked or saved.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    virtual void OnUpdate(CDocument &document) = 0;
    virtual void CommitEdits(CDocument &document) {}
};
