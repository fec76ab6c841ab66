<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>App</name>
    <message>
        <source>Save changes to %s?</source>
        <translation>Änderungen an %s speichern?</translation>
    </message>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Die OLE-Initialisierung ist fehlgeschlagen.  Stellen Sie sicher, dass die OLE-Bibliotheken die richtige Version haben.</translation>
    </message>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.
No D-Bus session bus was found: DBUS_SESSION_BUS_ADDRESS is not set, or no bus answers at it.</source>
        <translation>Die OLE-Initialisierung ist fehlgeschlagen.  Stellen Sie sicher, dass die OLE-Bibliotheken die richtige Version haben.
Es wurde kein D-Bus-Sitzungsbus gefunden: DBUS_SESSION_BUS_ADDRESS ist nicht gesetzt, oder unter dieser Adresse antwortet kein Bus.</translation>
    </message>
    <message>
        <source>Please close all schematics in Plotvane before running the Wizard.</source>
        <translation>Bitte schließen Sie alle Schaltpläne in Plotvane, bevor Sie den Assistenten starten.</translation>
    </message>
    <message>
        <source>Please close all schematics in Plotvane and then run the tutorial.</source>
        <translation>Bitte schließen Sie alle Schaltpläne in Plotvane und starten Sie dann das Lernprogramm.</translation>
    </message>
    <message>
        <source>Error executing program
The program text has an unmatched quote or ends in a backslash.</source>
        <translation>Fehler beim Ausführen des Programms
Der Programmtext enthält ein Anführungszeichen ohne Gegenstück oder endet mit einem Backslash.</translation>
    </message>
    <message>
        <source>Error executing program
%s</source>
        <translation>Fehler beim Ausführen des Programms
%s</translation>
    </message>
    <message>
        <source>Error executing program archive.exe
%s</source>
        <translation>Fehler beim Ausführen des Programms archive.exe
%s</translation>
    </message>
    <message>
        <source>Korvalent File (*.kpj)|*.kpj|All Files (*.*)|*.*||</source>
        <translation>Korvalent-Datei (*.kpj)|*.kpj|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Plotvane Ini (*.ini)|*.ini|All Files (*.*)|*.*||</source>
        <translation>Plotvane-Ini (*.ini)|*.ini|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Migrate pre-Tarnwick Office Project(s)</source>
        <translation>Projekte aus der Zeit vor Tarnwick Office übernehmen</translation>
    </message>
    <message>
        <source>Project File (*.lst)|*.lst|All Files (*.*)|*.*||</source>
        <translation>Projektliste (*.lst)|*.lst|Alle Dateien (*.*)|*.*||</translation>
    </message>
</context>
<context>
    <name>Archive</name>
    <message>
        <source>The archive&apos;s name must end in .tar.gz, .tgz or .zip.</source>
        <translation>Der Name des Archivs muss auf .tar.gz, .tgz oder .zip enden.</translation>
    </message>
    <message>
        <source>Unable to archive the project: %s</source>
        <translation>Das Projekt kann nicht archiviert werden: %s</translation>
    </message>
    <message>
        <source>Unable to archive: %s</source>
        <translation>Archivieren nicht möglich: %s</translation>
    </message>
    <message>
        <source>The archive was written without these directories, which could not be read:%s</source>
        <translation>Das Archiv wurde ohne diese Verzeichnisse geschrieben, da sie nicht gelesen werden konnten:%s</translation>
    </message>
    <message>
        <source>the suite has no active project (%s); name one with --project</source>
        <translation>die Suite hat kein aktives Projekt (%s); nennen Sie eines mit --project</translation>
    </message>
    <message>
        <source>cannot read the project file %s: %s</source>
        <translation>die Projektdatei %s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>the project file %s is not valid: %s</source>
        <translation>die Projektdatei %s ist ungültig: %s</translation>
    </message>
    <message>
        <source>the project file %s names no primary directory</source>
        <translation>die Projektdatei %s nennt kein Primärverzeichnis</translation>
    </message>
    <message>
        <source>the archive&apos;s name must end in .tar.gz, .tgz or .zip: %s</source>
        <translation>der Name des Archivs muss auf .tar.gz, .tgz oder .zip enden: %s</translation>
    </message>
    <message>
        <source>the primary directory %s is not a directory</source>
        <translation>das Primärverzeichnis %s ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>the archive %s would be inside %s, which it stores; choose a place outside it</source>
        <translation>das Archiv %s läge in %s, das es speichert; wählen Sie einen Ort außerhalb</translation>
    </message>
    <message>
        <source>cannot read the directory %s: %s</source>
        <translation>das Verzeichnis %s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>cannot examine %s: %s</source>
        <translation>%s kann nicht untersucht werden: %s</translation>
    </message>
    <message>
        <source>cannot read %s: %s</source>
        <translation>%s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>cannot read %s: not a regular file</source>
        <translation>%s kann nicht gelesen werden: keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot read the link %s: %s</source>
        <translation>die symbolische Verknüpfung %s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>cannot store %s: %s</source>
        <translation>%s kann nicht gespeichert werden: %s</translation>
    </message>
    <message>
        <source>cannot start the archive: %s</source>
        <translation>das Archiv kann nicht begonnen werden: %s</translation>
    </message>
    <message>
        <source>cannot finish the archive: %s</source>
        <translation>das Archiv kann nicht abgeschlossen werden: %s</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>Archive the project as</source>
        <translation>Projekt archivieren als</translation>
    </message>
    <message>
        <source>Compressed Tar Archive (*.tar.gz)|*.tar.gz|Zip Archive (*.zip)|*.zip||</source>
        <translation>Komprimiertes Tar-Archiv (*.tar.gz)|*.tar.gz|Zip-Archiv (*.zip)|*.zip||</translation>
    </message>
</context>
<context>
    <name>Automation</name>
    <message>
        <source>Please close all schematics in Plotvane before running the Wizard.</source>
        <translation>Bitte schließen Sie alle Schaltpläne in Plotvane, bevor Sie den Assistenten starten.</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Project Manager</source>
        <translation>Info über den Projektmanager</translation>
    </message>
    <message>
        <source>Tarnwick Office</source>
        <translation>Tarnwick Office</translation>
    </message>
    <message>
        <source>Part of the Tarnwick Office suite.</source>
        <translation>Teil der Tarnwick-Office-Programme.</translation>
    </message>
    <message>
        <source>Version %1 (commit %2)</source>
        <translation>Version %1 (Commit %2)</translation>
    </message>
</context>
<context>
    <name>CAddLibDlg</name>
    <message>
        <source>Add Library</source>
        <translation>Bibliothek hinzufügen</translation>
    </message>
</context>
<context>
    <name>CArchiveWindow</name>
    <message>
        <source>Archive Project</source>
        <translation>Projekt archivieren</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Archive file</source>
        <translation>Archivdatei</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Also store the &amp;library directories</source>
        <translation>Auch die &amp;Bibliotheksverzeichnisse speichern</translation>
    </message>
    <message>
        <source>Also store the library directories</source>
        <translation>Auch die Bibliotheksverzeichnisse speichern</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Projekt:</translation>
    </message>
    <message>
        <source>&amp;Archive file:</source>
        <translation>&amp;Archivdatei:</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Entry being stored</source>
        <translation>Eintrag, der gespeichert wird</translation>
    </message>
    <message>
        <source>A&amp;rchive</source>
        <translation>A&amp;rchivieren</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Collecting the files...</source>
        <translation>Die Dateien werden gesammelt...</translation>
    </message>
    <message>
        <source>Storing %1 (entry %2 of %3)</source>
        <translation>%1 wird gespeichert (Eintrag %2 von %3)</translation>
    </message>
    <message>
        <source>Leave out &amp;directories that cannot be read</source>
        <translation>Nicht lesbare &amp;Verzeichnisse auslassen</translation>
    </message>
    <message>
        <source>Leave out directories that cannot be read</source>
        <translation>Nicht lesbare Verzeichnisse auslassen</translation>
    </message>
    <message>
        <source>Written: %1 (unreadable directories left out: %2)</source>
        <translation>Geschrieben: %1 (ausgelassene nicht lesbare Verzeichnisse: %2)</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Geschrieben: %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancelled: no archive was written</source>
        <translation>Abgebrochen: Es wurde kein Archiv geschrieben</translation>
    </message>
    <message>
        <source>Failed: no archive was written</source>
        <translation>Fehlgeschlagen: Es wurde kein Archiv geschrieben</translation>
    </message>
</context>
<context>
    <name>CCheckProjectDlg</name>
    <message>
        <source>Check Project</source>
        <translation>Projekt prüfen</translation>
    </message>
    <message>
        <source>The project is sound: nothing was found.</source>
        <translation>Das Projekt ist in Ordnung: Es wurde nichts gefunden.</translation>
    </message>
    <message>
        <source>The check found one problem:</source>
        <translation>Die Prüfung hat ein Problem gefunden:</translation>
    </message>
    <message>
        <source>The check found %1 problems:</source>
        <translation>Die Prüfung hat %1 Probleme gefunden:</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Primary directory</source>
        <translation>Primärverzeichnis</translation>
    </message>
    <message>
        <source>Entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
    <message>
        <source>Entry %1, %2</source>
        <translation>Eintrag %1, %2</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Use this</source>
        <translation>Diesen verwenden</translation>
    </message>
    <message>
        <source>Proposed places:</source>
        <translation>Vorgeschlagene Orte:</translation>
    </message>
    <message>
        <source>Proposed places</source>
        <translation>Vorgeschlagene Orte</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Search for the library under</source>
        <translation>Bibliothek suchen unter</translation>
    </message>
    <message>
        <source>No search roots are set.</source>
        <translation>Es sind keine Suchwurzeln eingestellt.</translation>
    </message>
    <message>
        <source>No place was found under the search roots.</source>
        <translation>Unter den Suchwurzeln wurde kein Ort gefunden.</translation>
    </message>
    <message>
        <source>Places found: %1.</source>
        <translation>Gefundene Orte: %1.</translation>
    </message>
    <message>
        <source>Directories that could not be read: %1.</source>
        <translation>Verzeichnisse, die nicht gelesen werden konnten: %1.</translation>
    </message>
    <message>
        <source>The search stopped at its limit; not every directory was read.</source>
        <translation>Die Suche hielt an ihrer Grenze an; nicht jedes Verzeichnis wurde gelesen.</translation>
    </message>
    <message>
        <source>Hidden names</source>
        <translation>Verdeckte Namen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Hidden in</source>
        <translation>Verdeckt in</translation>
    </message>
    <message>
        <source>%1: %2 hidden</source>
        <translation>%1: %2 verdeckt</translation>
    </message>
    <message>
        <source>Schematic</source>
        <translation>Schaltplan</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Found again: the library is now at %1.</source>
        <translation>Wiedergefunden: Die Bibliothek liegt jetzt in %1.</translation>
    </message>
</context>
<context>
    <name>CEditorSession</name>
    <message>
        <source>Waiting for Plotvane...</source>
        <translation>Warten auf Plotvane...</translation>
    </message>
    <message>
        <source>Plotvane stopped answering: the project goes on without it.</source>
        <translation>Plotvane antwortet nicht mehr: Das Projekt wird ohne Plotvane weitergeführt.</translation>
    </message>
</context>
<context>
    <name>CFPGADlg</name>
    <message>
        <source>FPGA Libraries</source>
        <translation>FPGA-Bibliotheken</translation>
    </message>
    <message>
        <source>Vendors</source>
        <translation>Hersteller</translation>
    </message>
</context>
<context>
    <name>CFindNameBar</name>
    <message>
        <source>Find &amp;name:</source>
        <translation>&amp;Name suchen:</translation>
    </message>
    <message>
        <source>Find name</source>
        <translation>Name suchen</translation>
    </message>
    <message>
        <source>Symbol or schematic file name</source>
        <translation>Dateiname eines Symbols oder Schaltplans</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close Find name</source>
        <translation>Name suchen schließen</translation>
    </message>
    <message>
        <source>Close Find name (Escape)</source>
        <translation>Name suchen schließen (Esc)</translation>
    </message>
    <message>
        <source>Where the name comes from</source>
        <translation>Woher der Name kommt</translation>
    </message>
    <message>
        <source>The libraries are still being read.</source>
        <translation>Die Bibliotheken werden noch gelesen.</translation>
    </message>
</context>
<context>
    <name>CLibTree</name>
    <message>
        <source>Libraries</source>
        <translation>Bibliotheken</translation>
    </message>
</context>
<context>
    <name>CLibraryNameRows</name>
    <message>
        <source>hidden by %1</source>
        <translation>verdeckt durch %1</translation>
    </message>
    <message>
        <source>may be hidden by the Megafile %1</source>
        <translation>vielleicht verdeckt durch die Megadatei %1</translation>
    </message>
</context>
<context>
    <name>CLibraryNamesDisplay</name>
    <message>
        <source>Symbols (%1)</source>
        <translation>Symbole (%1)</translation>
    </message>
    <message>
        <source>Schematics (%1)</source>
        <translation>Schaltpläne (%1)</translation>
    </message>
    <message>
        <source>Names: %1, none shadowed</source>
        <translation>Namen: %1, keiner verdeckt</translation>
    </message>
    <message>
        <source>Names: %1, shadowed by earlier places: %2</source>
        <translation>Namen: %1, von früheren Orten verdeckt: %2</translation>
    </message>
</context>
<context>
    <name>CLibrarySteps</name>
    <message>
        <source>Add %1</source>
        <translation>%1 hinzufügen</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 verschieben</translation>
    </message>
    <message>
        <source>%1 library changes</source>
        <translation>%1 Bibliotheksänderungen</translation>
    </message>
    <message>
        <source>Primary directory %1</source>
        <translation>Primärverzeichnis %1</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>Import aus %1</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Waiting for the project file, which another program has locked...</source>
        <translation>Warten auf die Projektdatei, die ein anderes Programm gesperrt hat...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;Neu	Strg+N</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>Ö&amp;ffnen...	Strg+O</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>&amp;Speichern	Strg+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Wizard...</source>
        <translation>&amp;Assistent...</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>E&amp;xit	Ctrl+Q</source>
        <translation>&amp;Beenden	Strg+Q</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Projekt</translation>
    </message>
    <message>
        <source>&amp;Archive...</source>
        <translation>&amp;Archivieren...</translation>
    </message>
    <message>
        <source>Li&amp;braries...	Ins</source>
        <translation>&amp;Bibliotheken...	Einfg</translation>
    </message>
    <message>
        <source>&amp;Import Existing Searchorder	Ctrl+I</source>
        <translation>Vorhandene Suchreihenfolge &amp;importieren	Strg+I</translation>
    </message>
    <message>
        <source>&amp;Migrate Existing Projects</source>
        <translation>Vorhandene Projekte &amp;übernehmen</translation>
    </message>
    <message>
        <source>&amp;Check Project...</source>
        <translation>Projekt &amp;prüfen...</translation>
    </message>
    <message>
        <source>Look for missing, duplicated and shadowed libraries and an unusable primary directory
Check Project</source>
        <translation>Nach fehlenden, doppelten und verdeckten Bibliotheken und einem unbrauchbaren Primärverzeichnis suchen
Projekt prüfen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>S&amp;tatusleiste</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Project Manager Help &amp;Topics</source>
        <translation>&amp;Hilfethemen zum Projektmanager</translation>
    </message>
    <message>
        <source>&amp;TWK Getting Started</source>
        <translation>&amp;Erste Schritte mit TWK</translation>
    </message>
    <message>
        <source>&amp;Using Help</source>
        <translation>Hilfe &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;About Project Manager...</source>
        <translation>&amp;Info über den Projektmanager...</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Create a new project
New</source>
        <translation>Ein neues Projekt anlegen
Neu</translation>
    </message>
    <message>
        <source>Open an existing project
Open</source>
        <translation>Ein vorhandenes Projekt öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Save the project
Save</source>
        <translation>Das Projekt speichern
Speichern</translation>
    </message>
    <message>
        <source>Save the project under a new name
Save As</source>
        <translation>Das Projekt unter einem neuen Namen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Activate the Project Manager wizard
Wizard</source>
        <translation>Den Assistenten des Projektmanagers starten
Assistent</translation>
    </message>
    <message>
        <source>Open this project</source>
        <translation>Dieses Projekt öffnen</translation>
    </message>
    <message>
        <source>Quit the program; offers to save the project
Exit</source>
        <translation>Das Programm beenden; bietet an, das Projekt zu speichern
Beenden</translation>
    </message>
    <message>
        <source>Archive a projects data
Archive</source>
        <translation>Die Daten eines Projekts archivieren
Archivieren</translation>
    </message>
    <message>
        <source>Edit library search order
Edit search order</source>
        <translation>Die Suchreihenfolge der Bibliotheken bearbeiten
Suchreihenfolge bearbeiten</translation>
    </message>
    <message>
        <source>Import existing libraries from a plotvane.ini file
Import searchorder</source>
        <translation>Vorhandene Bibliotheken aus einer Datei plotvane.ini importieren
Suchreihenfolge importieren</translation>
    </message>
    <message>
        <source>Migrate pre-Tarnwick Office projects into a .kpj
Migrate Projects</source>
        <translation>Projekte aus der Zeit vor Tarnwick Office in eine .kpj übernehmen
Projekte übernehmen</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle Toolbar</source>
        <translation>Die Symbolleiste ein- oder ausblenden
Symbolleiste ein/aus</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle Status Bar</source>
        <translation>Die Statusleiste ein- oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>Display the Project Manager Help dialog box
Help Topics</source>
        <translation>Die Hilfe zum Projektmanager anzeigen
Hilfethemen</translation>
    </message>
    <message>
        <source>Display Help on Getting Started with Tarnwick Office</source>
        <translation>Hilfe zu den ersten Schritten mit Tarnwick Office anzeigen</translation>
    </message>
    <message>
        <source>Show how to use help
Using Help</source>
        <translation>Zeigen, wie die Hilfe benutzt wird
Hilfe verwenden</translation>
    </message>
    <message>
        <source>Show program information and version
About</source>
        <translation>Programminformationen und Version anzeigen
Info</translation>
    </message>
    <message>
        <source>Show help for the button, menu or window clicked next
Help</source>
        <translation>Hilfe zur Schaltfläche, zum Menü oder Fenster anzeigen, das als Nächstes angeklickt wird
Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Size Grip</source>
        <translation>Größengriff</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print the view
Print</source>
        <translation>Die Ansicht drucken
Drucken</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Show help on the current task
Help</source>
        <translation>Hilfe zur aktuellen Aufgabe anzeigen
Hilfe</translation>
    </message>
    <message>
        <source>Context Help</source>
        <translation>Kontexthilfe</translation>
    </message>
    <message>
        <source>Default Help</source>
        <translation>Standardhilfe</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>Nächster Bereich</translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation>Zum nächsten Fensterbereich wechseln
Nächster Bereich</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>Vorheriger Bereich</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane
Previous Pane</source>
        <translation>Zum vorherigen Fensterbereich zurückwechseln
Vorheriger Bereich</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the selection to the clipboard
Copy</source>
        <translation>Die Auswahl in die Zwischenablage kopieren
Kopieren</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Cut the selection to the clipboard
Cut</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen
Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert the clipboard&apos;s contents
Paste</source>
        <translation>Den Inhalt der Zwischenablage einfügen
Einfügen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation>Die letzte Aktion rückgängig machen
Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Strg+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Shift+Z</source>
        <translation>&amp;Wiederherstellen	Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>Redo the last undone action
Redo</source>
        <translation>Die zuletzt rückgängig gemachte Aktion wiederherstellen
Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo %1	Ctrl+Z</source>
        <translation>&amp;Rückgängig: %1	Strg+Z</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1	Ctrl+Shift+Z</source>
        <translation>&amp;Wiederherstellen: %1	Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>CNameChangeLine</name>
    <message>
        <source>1 name would come from another library.</source>
        <translation>1 Name käme aus einer anderen Bibliothek.</translation>
    </message>
    <message>
        <source>%1 names would come from another library.</source>
        <translation>%1 Namen kämen aus einer anderen Bibliothek.</translation>
    </message>
    <message>
        <source>A Megafile library is added, removed or moved: names inside it cannot be listed and may change too.</source>
        <translation>Eine Megadatei kommt hinzu, entfällt oder wird verschoben: Die Namen darin lassen sich nicht auflisten und können sich ebenfalls ändern.</translation>
    </message>
    <message>
        <source>Working out which names would change…</source>
        <translation>Es wird ermittelt, welche Namen sich ändern würden…</translation>
    </message>
    <message>
        <source>(nowhere)</source>
        <translation>(nirgends)</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Names that would change</source>
        <translation>Namen, die sich ändern würden</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Bisher</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Künftig</translation>
    </message>
    <message>
        <source>Schematic</source>
        <translation>Schaltplan</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Effect of the changes</source>
        <translation>Auswirkung der Änderungen</translation>
    </message>
</context>
<context>
    <name>CNewProjectInfoDlg</name>
    <message>
        <source>New Project Information</source>
        <translation>Angaben zum neuen Projekt</translation>
    </message>
    <message>
        <source>Project Manager will set the following project as current.</source>
        <translation>Der Projektmanager macht das folgende Projekt zum aktuellen Projekt.</translation>
    </message>
</context>
<context>
    <name>CPrimaryDirBar</name>
    <message>
        <source>Primary Directory Bar</source>
        <translation>Leiste Primärverzeichnis</translation>
    </message>
    <message>
        <source>Primary &amp;Directory:</source>
        <translation>Primär&amp;verzeichnis:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Du&amp;rchsuchen...</translation>
    </message>
    <message>
        <source>The directory where the project&apos;s own schematics and symbols are written</source>
        <translation>Das Verzeichnis, in das die eigenen Schaltpläne und Symbole des Projekts geschrieben werden</translation>
    </message>
    <message>
        <source>Choose the primary directory</source>
        <translation>Das Primärverzeichnis wählen</translation>
    </message>
</context>
<context>
    <name>CProjectCheckRun</name>
    <message>
        <source>Check Project</source>
        <translation>Projekt prüfen</translation>
    </message>
    <message>
        <source>Checking the project&apos;s libraries...</source>
        <translation>Die Bibliotheken des Projekts werden geprüft...</translation>
    </message>
</context>
<context>
    <name>CQuondelView</name>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Find Name</source>
        <translation>Name suchen</translation>
    </message>
    <message>
        <source>Reading the libraries&apos; names: %1 of %2</source>
        <translation>Namen der Bibliotheken werden gelesen: %1 von %2</translation>
    </message>
</context>
<context>
    <name>CSearchOrderDlg</name>
    <message>
        <source>Library Search Order</source>
        <translation>Bibliotheks-Suchreihenfolge</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;FPGA Lib...</source>
        <translation>&amp;FPGA-Bibl...</translation>
    </message>
    <message>
        <source>FPGA Lib</source>
        <translation>FPGA-Bibliothek</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Schematic editor linked</source>
        <translation>Schaltplaneditor verbunden</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Library is in use</source>
        <translation>Bibliothek wird verwendet</translation>
    </message>
</context>
<context>
    <name>CSelectDirDlg</name>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>&amp;Directory:</source>
        <translation>&amp;Verzeichnis:</translation>
    </message>
    <message>
        <source>Subdirectories</source>
        <translation>Unterverzeichnisse</translation>
    </message>
    <message>
        <source>&amp;Subdirectories:</source>
        <translation>&amp;Unterverzeichnisse:</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>Datenträger</translation>
    </message>
    <message>
        <source>&amp;Volumes:</source>
        <translation>&amp;Datenträger:</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
</context>
<context>
    <name>CTreeCopyDlg</name>
    <message>
        <source>Making a working copy</source>
        <translation>Eine Arbeitskopie anlegen</translation>
    </message>
    <message>
        <source>Copying %1 to %2</source>
        <translation>%1 wird nach %2 kopiert</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Vorbereitung...</translation>
    </message>
    <message>
        <source>File being copied</source>
        <translation>Datei, die gerade kopiert wird</translation>
    </message>
    <message>
        <source>Copy progress</source>
        <translation>Fortschritt des Kopierens</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling: removing what was copied...</source>
        <translation>Abbruch: Das bereits Kopierte wird entfernt...</translation>
    </message>
</context>
<context>
    <name>CWizFpgaTree</name>
    <message>
        <source>FPGA Libraries</source>
        <translation>FPGA-Bibliotheken</translation>
    </message>
    <message>
        <source> (not available)</source>
        <translation> (nicht verfügbar)</translation>
    </message>
</context>
<context>
    <name>CWizNewFpga</name>
    <message>
        <source>Configured FPGA Libraries</source>
        <translation>Eingerichtete FPGA-Bibliotheken</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>If you want, pick an FPGA component library from the right.</source>
        <translation>Wählen Sie bei Bedarf rechts eine FPGA-Bauteilbibliothek aus.</translation>
    </message>
    <message>
        <source>Configured FPGA Libraries:</source>
        <translation>Eingerichtete FPGA-Bibliotheken:</translation>
    </message>
    <message>
        <source>FPGA libraries are supplied through Korvalent&apos;s partners.  You can set your project to include any FPGA component libraries that have already been configured.</source>
        <translation>FPGA-Bibliotheken werden von den Partnern von Korvalent geliefert.  Sie können in Ihr Projekt jede FPGA-Bauteilbibliothek aufnehmen, die bereits eingerichtet ist.</translation>
    </message>
</context>
<context>
    <name>CWizNewLibs</name>
    <message>
        <source>Configured Plotvane Libraries</source>
        <translation>Eingerichtete Plotvane-Bibliotheken</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Use the buttons to arrange the libraries into the desired search order.</source>
        <translation>Bringen Sie die Bibliotheken mit den Schaltflächen in die gewünschte Suchreihenfolge.</translation>
    </message>
    <message>
        <source>Configured Plotvane Libraries:</source>
        <translation>Eingerichtete Plotvane-Bibliotheken:</translation>
    </message>
    <message>
        <source>Tarnwick Office tools will search through various libraries to find components you wish to work with.  You can create and customize this for each project.</source>
        <translation>Die Werkzeuge von Tarnwick Office durchsuchen verschiedene Bibliotheken nach den Bauteilen, mit denen Sie arbeiten möchten.  Sie können diese Liste für jedes Projekt anlegen und anpassen.</translation>
    </message>
</context>
<context>
    <name>CWizNewNames</name>
    <message>
        <source>Specify the project name, location, and primary directory.</source>
        <translation>Geben Sie den Projektnamen, den Speicherort und das Primärverzeichnis an.</translation>
    </message>
    <message>
        <source>A project provides a context for Tarnwick Office tools. You can set up any number of projects, but only one is active at a time.</source>
        <translation>Ein Projekt gibt den Werkzeugen von Tarnwick Office ihren Rahmen. Sie können beliebig viele Projekte einrichten, aber nur eines ist jeweils aktiv.</translation>
    </message>
    <message>
        <source>Project &amp;Name:</source>
        <translation>Projekt&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Location of Project File:</source>
        <translation>&amp;Speicherort der Projektdatei:</translation>
    </message>
    <message>
        <source>Primary &amp;Directory:</source>
        <translation>Primär&amp;verzeichnis:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Browse for the location of the project file</source>
        <translation>Den Speicherort der Projektdatei suchen</translation>
    </message>
    <message>
        <source>Browse for the primary directory</source>
        <translation>Das Primärverzeichnis suchen</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Projektname</translation>
    </message>
    <message>
        <source>Location of Project File</source>
        <translation>Speicherort der Projektdatei</translation>
    </message>
    <message>
        <source>Primary Directory</source>
        <translation>Primärverzeichnis</translation>
    </message>
</context>
<context>
    <name>CWizPage</name>
    <message>
        <source>Choosing a tutorial project</source>
        <translation>Ein Lernprogrammprojekt auswählen</translation>
    </message>
    <message>
        <source>Making a working copy</source>
        <translation>Eine Arbeitskopie anlegen</translation>
    </message>
    <message>
        <source>Project Manager Wizard</source>
        <translation>Projektmanager-Assistent</translation>
    </message>
    <message>
        <source>Creating a new project</source>
        <translation>Ein neues Projekt anlegen</translation>
    </message>
</context>
<context>
    <name>CWizSetup</name>
    <message>
        <source>Before you can use most Tarnwick Office tools, you need to set up a project.  This wizard will help you do that.</source>
        <translation>Bevor Sie die meisten Werkzeuge von Tarnwick Office verwenden können, müssen Sie ein Projekt einrichten.  Dieser Assistent hilft Ihnen dabei.</translation>
    </message>
    <message>
        <source>Choose one of the options to the right.</source>
        <translation>Wählen Sie rechts eine der Möglichkeiten aus.</translation>
    </message>
    <message>
        <source>Create a &amp;new project</source>
        <translation>Ein &amp;neues Projekt anlegen</translation>
    </message>
    <message>
        <source>Create a new project</source>
        <translation>Ein neues Projekt anlegen</translation>
    </message>
    <message>
        <source>&amp;Open an existing project</source>
        <translation>Ein vorhandenes Projekt ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open an existing project</source>
        <translation>Ein vorhandenes Projekt öffnen</translation>
    </message>
    <message>
        <source>Choose a &amp;tutorial project</source>
        <translation>Ein &amp;Lernprogramm wählen</translation>
    </message>
    <message>
        <source>Choose a tutorial project</source>
        <translation>Ein Lernprogramm wählen</translation>
    </message>
</context>
<context>
    <name>CWizTutCopy</name>
    <message>
        <source>Enter a location to create a working tutorial project.</source>
        <translation>Geben Sie einen Ort an, an dem ein Arbeitsprojekt des Lernprogramms angelegt wird.</translation>
    </message>
    <message>
        <source>Korvalent recommends that you not work directly with the installed tutorial, but copy it to another location so that the original can be used to start again.</source>
        <translation>Korvalent empfiehlt, nicht direkt mit dem installierten Lernprogramm zu arbeiten, sondern es an einen anderen Ort zu kopieren, damit Sie mit dem Original neu beginnen können.</translation>
    </message>
    <message>
        <source>Tutorial Project Directory</source>
        <translation>Projektverzeichnis des Lernprogramms</translation>
    </message>
    <message>
        <source>Tutorial Project &amp;Directory:</source>
        <translation>Projekt&amp;verzeichnis des Lernprogramms:</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>Durch&amp;suchen...</translation>
    </message>
    <message>
        <source>Browse for the tutorial project directory</source>
        <translation>Das Projektverzeichnis des Lernprogramms suchen</translation>
    </message>
</context>
<context>
    <name>CWizTutSelect</name>
    <message>
        <source>Before starting a tutorial, you need to set up a project.  This wizard will help you do that, and will then start the tutorial.</source>
        <translation>Bevor Sie ein Lernprogramm beginnen, müssen Sie ein Projekt einrichten.  Dieser Assistent hilft Ihnen dabei und startet dann das Lernprogramm.</translation>
    </message>
    <message>
        <source>Choose a tutorial from the list to the right.</source>
        <translation>Wählen Sie rechts ein Lernprogramm aus der Liste.</translation>
    </message>
    <message>
        <source>Tutorial Projects</source>
        <translation>Lernprogrammprojekte</translation>
    </message>
    <message>
        <source>&amp;Tutorial Projects:</source>
        <translation>&amp;Lernprogrammprojekte:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Working copy</source>
        <translation>Arbeitskopie</translation>
    </message>
</context>
<context>
    <name>CWizard</name>
    <message>
        <source>Project Manager Wizard</source>
        <translation>Projektmanager-Assistent</translation>
    </message>
    <message>
        <source>Tarnwick Office Tutorial Wizard</source>
        <translation>Tarnwick-Office-Lernprogramm-Assistent</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertig stellen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig stellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DialogButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>FindName</name>
    <message>
        <source>Symbol:</source>
        <translation>Symbol:</translation>
    </message>
    <message>
        <source>Schematic:</source>
        <translation>Schaltplan:</translation>
    </message>
    <message>
        <source>%1. %2: a Megafile, may hold it</source>
        <translation>%1. %2: eine Megadatei, enthält ihn vielleicht</translation>
    </message>
    <message>
        <source>%1. %2: used</source>
        <translation>%1. %2: verwendet</translation>
    </message>
    <message>
        <source>%1. %2: hidden</source>
        <translation>%1. %2: verdeckt</translation>
    </message>
    <message>
        <source>No listed place holds it.</source>
        <translation>Kein aufgeführter Ort enthält ihn.</translation>
    </message>
    <message>
        <source>A Megafile before the place used may hide it.</source>
        <translation>Eine Megadatei vor dem verwendeten Ort verdeckt ihn vielleicht.</translation>
    </message>
    <message>
        <source>No place holds this name.</source>
        <translation>Kein Ort enthält diesen Namen.</translation>
    </message>
</context>
<context>
    <name>Framework</name>
    <message>
        <source>Unable to open the project file %s: %s.</source>
        <translation>Die Projektdatei %s kann nicht geöffnet werden: %s.</translation>
    </message>
    <message>
        <source>Unable to save the project file %s: %s.</source>
        <translation>Die Projektdatei %s kann nicht gespeichert werden: %s.</translation>
    </message>
    <message>
        <source>The project file %s was changed by another program. Replace it with the project shown here?</source>
        <translation>Die Projektdatei %s wurde von einem anderen Programm geändert. Soll sie durch das hier angezeigte Projekt ersetzt werden?</translation>
    </message>
    <message>
        <source>Unable to save the project file %s: the project file is locked by another program.</source>
        <translation>Die Projektdatei %s kann nicht gespeichert werden: Die Projektdatei ist von einem anderen Programm gesperrt.</translation>
    </message>
    <message>
        <source>Unable to find the help file %s.</source>
        <translation>Die Hilfedatei %s wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unable to start the help viewer for %s: no program to open it was found: install xdg-utils, or put winhlp32 on PATH.</source>
        <translation>Die Hilfeanzeige für %s kann nicht gestartet werden: Es wurde kein Programm zum Öffnen gefunden. Installieren Sie xdg-utils oder legen Sie winhlp32 in den PATH.</translation>
    </message>
    <message>
        <source>Unable to start the help viewer for %s: %s could not be started.</source>
        <translation>Die Hilfeanzeige für %s kann nicht gestartet werden: %s konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Unable to start the help viewer for %s: %s could not be started: %s.</source>
        <translation>Die Hilfeanzeige für %s kann nicht gestartet werden: %s konnte nicht gestartet werden: %s.</translation>
    </message>
    <message>
        <source>Unable to show the help page %s: %s found no program to show it (status 3). Install a web browser.</source>
        <translation>Die Hilfeseite %s kann nicht angezeigt werden: %s hat kein Programm gefunden, das sie anzeigt (Status 3). Installieren Sie einen Webbrowser.</translation>
    </message>
    <message>
        <source>Unable to show the help page %s: %s ended with status %s.</source>
        <translation>Die Hilfeseite %s kann nicht angezeigt werden: %s endete mit dem Status %s.</translation>
    </message>
    <message>
        <source>Unable to show the help page %s: %s was stopped by signal %s.</source>
        <translation>Die Hilfeseite %s kann nicht angezeigt werden: %s wurde durch das Signal %s beendet.</translation>
    </message>
    <message>
        <source>Error executing program, CODE=%s</source>
        <translation>Fehler beim Ausführen des Programms, CODE=%s</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>cannot create a temporary file in %s: %s</source>
        <translation>in %s kann keine temporäre Datei angelegt werden: %s</translation>
    </message>
    <message>
        <source>cannot replace %s: not a regular file</source>
        <translation>%s kann nicht ersetzt werden: keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot replace %s: another program replaced it while it was being saved</source>
        <translation>%s kann nicht ersetzt werden: ein anderes Programm hat die Datei während des Speicherns ersetzt</translation>
    </message>
    <message>
        <source>cannot replace %s: %s</source>
        <translation>%s kann nicht ersetzt werden: %s</translation>
    </message>
    <message>
        <source>cannot set the permissions of %s: %s</source>
        <translation>die Zugriffsrechte von %s können nicht gesetzt werden: %s</translation>
    </message>
    <message>
        <source>cannot write %s: %s</source>
        <translation>%s kann nicht geschrieben werden: %s</translation>
    </message>
    <message>
        <source>cannot flush %s: %s</source>
        <translation>%s kann nicht auf den Datenträger geschrieben werden: %s</translation>
    </message>
    <message>
        <source>cannot name %s: %s</source>
        <translation>%s kann nicht benannt werden: %s</translation>
    </message>
    <message>
        <source>%s</source>
        <translation>%s</translation>
    </message>
    <message>
        <source>%s: %s</source>
        <translation>%s: %s</translation>
    </message>
    <message>
        <source>cannot look at %s: %s</source>
        <translation>%s kann nicht untersucht werden: %s</translation>
    </message>
    <message>
        <source>%s is a symbolic link of another user in the shared directory %s (sticky and writable by everyone), which is not followed</source>
        <translation>%s ist eine symbolische Verknüpfung eines anderen Benutzers im gemeinsamen Verzeichnis %s (mit Sticky-Bit und für alle beschreibbar), der nicht gefolgt wird</translation>
    </message>
    <message>
        <source>cannot read the symbolic link %s: %s</source>
        <translation>die symbolische Verknüpfung %s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>the file is larger than %s MiB</source>
        <translation>die Datei ist größer als %s MiB</translation>
    </message>
    <message>
        <source>the file is larger than %s bytes</source>
        <translation>die Datei ist größer als %s Bytes</translation>
    </message>
    <message>
        <source>the file is not a valid project file</source>
        <translation>die Datei ist keine gültige Projektdatei</translation>
    </message>
    <message>
        <source>the section name cannot be written as a header line</source>
        <translation>der Abschnittsname kann nicht als Kopfzeile geschrieben werden</translation>
    </message>
    <message>
        <source>the key cannot be written as a key line</source>
        <translation>der Schlüssel kann nicht als Schlüsselzeile geschrieben werden</translation>
    </message>
    <message>
        <source>the value holds a line break</source>
        <translation>der Wert enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>No file name was given, and no file chooser is shown to an automation client.</source>
        <translation>Es wurde kein Dateiname angegeben, und einem Automatisierungsclient wird keine Dateiauswahl gezeigt.</translation>
    </message>
    <message>
        <source>Korvalent Project Manager</source>
        <translation>Korvalent Projektmanager</translation>
    </message>
</context>
<context>
    <name>Libedit</name>
    <message>
        <source>Failed adding a library</source>
        <translation>Die Bibliothek konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Failed deleting a library from the list</source>
        <translation>Die Bibliothek konnte nicht aus der Liste gelöscht werden</translation>
    </message>
    <message>
        <source>Failed deleting %s
Library is in use.</source>
        <translation>Löschen von %s fehlgeschlagen
Die Bibliothek wird verwendet.</translation>
    </message>
    <message>
        <source>Failed moving a library in the list</source>
        <translation>Die Bibliothek konnte in der Liste nicht verschoben werden</translation>
    </message>
    <message>
        <source>Failed executing a list of operations</source>
        <translation>Die Liste der Änderungen konnte nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>Warning: All current libraries will be replaced by your selection</source>
        <translation>Warnung: Alle aktuellen Bibliotheken werden durch Ihre Auswahl ersetzt</translation>
    </message>
    <message>
        <source>Error while parsing FPGA vendor file: %s
A word or line is too long (at most 1024 characters a word, 4096 a line).</source>
        <translation>Fehler beim Lesen der FPGA-Herstellerdatei: %s
Ein Wort oder eine Zeile ist zu lang (höchstens 1024 Zeichen je Wort, 4096 je Zeile).</translation>
    </message>
    <message>
        <source>Error while parsing FPGA vendor file: %s
The file is larger than 1 MiB.</source>
        <translation>Fehler beim Lesen der FPGA-Herstellerdatei: %s
Die Datei ist größer als 1 MiB.</translation>
    </message>
    <message>
        <source>Error while parsing FPGA vendor file: %s
The file holds bytes that are not text.</source>
        <translation>Fehler beim Lesen der FPGA-Herstellerdatei: %s
Die Datei enthält Bytes, die kein Text sind.</translation>
    </message>
    <message>
        <source>Error while parsing FPGA vendor file: %s
The file ends inside a statement.</source>
        <translation>Fehler beim Lesen der FPGA-Herstellerdatei: %s
Die Datei endet mitten in einer Anweisung.</translation>
    </message>
    <message>
        <source>Unable to locate the file libs.lst
Check your TDIR environment variable.</source>
        <translation>Die Datei libs.lst wurde nicht gefunden.
Prüfen Sie die Umgebungsvariable TDIR.</translation>
    </message>
    <message>
        <source>Unable to read file: %s</source>
        <translation>Die Datei kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>Error while parsing FPGA vendor file: %s
Expecting token &apos;name&apos;, received: %s</source>
        <translation>Fehler beim Lesen der FPGA-Herstellerdatei: %s
Erwartet wurde das Wort &apos;name&apos;, gelesen wurde: %s</translation>
    </message>
    <message>
        <source>You cannot add/change a library with an empty path, or an undefined library type</source>
        <translation>Eine Bibliothek ohne Pfad oder ohne Bibliothekstyp kann nicht hinzugefügt oder geändert werden</translation>
    </message>
    <message>
        <source>You cannot add/change a library with an empty path, or an undefined library type
The Path field is empty.</source>
        <translation>Eine Bibliothek ohne Pfad oder ohne Bibliothekstyp kann nicht hinzugefügt oder geändert werden
Das Feld „Pfad“ ist leer.</translation>
    </message>
    <message>
        <source>You cannot add/change a library with an empty path, or an undefined library type
No library type is chosen in the Type field.</source>
        <translation>Eine Bibliothek ohne Pfad oder ohne Bibliothekstyp kann nicht hinzugefügt oder geändert werden
Im Feld „Typ“ ist kein Bibliothekstyp gewählt.</translation>
    </message>
    <message>
        <source>You cannot add/change a library with an empty path, or an undefined library type
The Path field is empty, and no library type is chosen in the Type field.</source>
        <translation>Eine Bibliothek ohne Pfad oder ohne Bibliothekstyp kann nicht hinzugefügt oder geändert werden
Das Feld „Pfad“ ist leer, und im Feld „Typ“ ist kein Bibliothekstyp gewählt.</translation>
    </message>
    <message>
        <source>Plotvane Libraries</source>
        <translation>Plotvane-Bibliotheken</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
</context>
<context>
    <name>LibraryFields</name>
    <message>
        <source>Library Information</source>
        <translation>Bibliotheksinformationen</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Du&amp;rchsuchen...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Writeable</source>
        <translation>Beschreibbar</translation>
    </message>
    <message>
        <source>Megafile</source>
        <translation>Megadatei</translation>
    </message>
    <message>
        <source>&amp;Path:</source>
        <translation>&amp;Pfad:</translation>
    </message>
    <message>
        <source>&amp;Alias:</source>
        <translation>&amp;Alias:</translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation>&amp;Typ:</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>A library path or alias may not hold a line break or another control character.</source>
        <translation>Ein Bibliothekspfad oder Alias darf keinen Zeilenumbruch und kein anderes Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>Duplicate library entry, ignored.</source>
        <translation>Doppelter Bibliothekseintrag, ignoriert.</translation>
    </message>
    <message>
        <source>Library entry is duplicated with different access types
Proceed anyway?</source>
        <translation>Der Bibliothekseintrag ist mit anderem Zugriffstyp doppelt vorhanden
Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Alias strings may not start with the digits 0-9.</source>
        <translation>Aliasnamen dürfen nicht mit den Ziffern 0-9 beginnen.</translation>
    </message>
    <message>
        <source>Clear all libraries?</source>
        <translation>Alle Bibliotheken entfernen?</translation>
    </message>
    <message>
        <source>Unable to open a new project because Plotvane windows are open</source>
        <translation>Ein neues Projekt kann nicht geöffnet werden, weil Plotvane-Fenster geöffnet sind</translation>
    </message>
    <message>
        <source>Unable to change the project in Plotvane.</source>
        <translation>Das Projekt in Plotvane kann nicht gewechselt werden.</translation>
    </message>
    <message>
        <source>The project file %s does not exist</source>
        <translation>Die Projektdatei %s existiert nicht</translation>
    </message>
    <message>
        <source>Could not access the project file %s.</source>
        <translation>Auf die Projektdatei %s kann nicht zugegriffen werden.</translation>
    </message>
    <message>
        <source>The project file %s is empty</source>
        <translation>Die Projektdatei %s ist leer</translation>
    </message>
    <message>
        <source>Unable to set active project</source>
        <translation>Das aktive Projekt kann nicht festgelegt werden</translation>
    </message>
    <message>
        <source>A blank Primary Directory string is not allowed</source>
        <translation>Ein leeres Primärverzeichnis ist nicht zulässig</translation>
    </message>
    <message>
        <source>A Primary Directory with a line break or another control character is not allowed</source>
        <translation>Ein Primärverzeichnis mit einem Zeilenumbruch oder einem anderen Steuerzeichen ist nicht zulässig</translation>
    </message>
    <message>
        <source>Primary directory &apos;%s&apos; does not exist, create it?</source>
        <translation>Das Primärverzeichnis &apos;%s&apos; existiert nicht. Soll es angelegt werden?</translation>
    </message>
    <message>
        <source>Unable to create directory &apos;%s&apos;</source>
        <translation>Das Verzeichnis &apos;%s&apos; kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Unable to read plotvane.ini</source>
        <translation>plotvane.ini kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Unable to create temporary plotvane.ini file
in %s: %s.</source>
        <translation>Die temporäre plotvane.ini-Datei kann nicht angelegt werden
in %s: %s.</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: %s is a symbolic link, which is not followed</source>
        <translation>plotvane.ini kann nicht geschrieben werden: %s ist eine symbolische Verknüpfung, der nicht gefolgt wird</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: %s is not a regular file</source>
        <translation>plotvane.ini kann nicht geschrieben werden: %s ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: cannot replace %s: %s</source>
        <translation>plotvane.ini kann nicht geschrieben werden: %s kann nicht ersetzt werden: %s</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: the backup plotvane.bak cannot be refreshed: cannot read %s: %s</source>
        <translation>plotvane.ini kann nicht geschrieben werden: die Sicherung plotvane.bak kann nicht erneuert werden: %s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: the backup plotvane.bak cannot be refreshed: %s</source>
        <translation>plotvane.ini kann nicht geschrieben werden: die Sicherung plotvane.bak kann nicht erneuert werden: %s</translation>
    </message>
    <message>
        <source>Unable to write plotvane.ini: %s</source>
        <translation>plotvane.ini kann nicht geschrieben werden: %s</translation>
    </message>
    <message>
        <source>Unable to import projects from %s</source>
        <translation>Projekte aus %s können nicht importiert werden</translation>
    </message>
    <message>
        <source>Unable to import project %s: its project file would be longer than %s characters</source>
        <translation>Das Projekt %s kann nicht importiert werden: Seine Projektdatei wäre länger als %s Zeichen</translation>
    </message>
    <message>
        <source>Import project %s as %s?</source>
        <translation>Projekt %s als %s importieren?</translation>
    </message>
    <message>
        <source>The directory %s does not exist.</source>
        <translation>Das Verzeichnis %s existiert nicht.</translation>
    </message>
    <message>
        <source>The directory %s has no sym subdirectory.</source>
        <translation>Das Verzeichnis %s hat kein Unterverzeichnis sym.</translation>
    </message>
    <message>
        <source>sym.lib and sch.lib are missing in %s.</source>
        <translation>sym.lib und sch.lib fehlen in %s.</translation>
    </message>
    <message>
        <source>Duplicates entry %s with the same access type.</source>
        <translation>Doppelt zu Eintrag %s mit derselben Zugriffsart.</translation>
    </message>
    <message>
        <source>Duplicates entry %s with another access type.</source>
        <translation>Doppelt zu Eintrag %s mit einer anderen Zugriffsart.</translation>
    </message>
    <message>
        <source>Shadowed by entry %s, which has the same alias %s.</source>
        <translation>Verdeckt von Eintrag %s, der denselben Alias %s hat.</translation>
    </message>
    <message>
        <source>The alias %s starts with a digit.</source>
        <translation>Der Alias %s beginnt mit einer Ziffer.</translation>
    </message>
    <message>
        <source>The alias %s holds parentheses.</source>
        <translation>Der Alias %s enthält Klammern.</translation>
    </message>
    <message>
        <source>The alias holds a line break or another control character.</source>
        <translation>Der Alias enthält einen Zeilenumbruch oder ein anderes Steuerzeichen.</translation>
    </message>
    <message>
        <source>The primary directory is blank.</source>
        <translation>Das Primärverzeichnis ist leer.</translation>
    </message>
    <message>
        <source>The primary directory %s does not exist.</source>
        <translation>Das Primärverzeichnis %s existiert nicht.</translation>
    </message>
    <message>
        <source>The primary directory %s is not a directory.</source>
        <translation>Das Primärverzeichnis %s ist kein Verzeichnis.</translation>
    </message>
    <message>
        <source>The primary directory %s is not writable.</source>
        <translation>In das Primärverzeichnis %s kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%s could not be read: %s</source>
        <translation>%s konnte nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>Hides %s same-named symbols or schematics of later libraries.</source>
        <translation>Verdeckt %s gleichnamige Symbole oder Schaltpläne späterer Bibliotheken.</translation>
    </message>
    <message>
        <source>The directory %s could not be read: %s.</source>
        <translation>Das Verzeichnis %s konnte nicht gelesen werden: %s.</translation>
    </message>
    <message>
        <source>the file is truncated at byte %s</source>
        <translation>die Datei ist bei Byte %s abgeschnitten</translation>
    </message>
    <message>
        <source>the file claims %s libraries but holds only %s bytes after the count</source>
        <translation>die Datei gibt %s Bibliotheken an, enthält nach der Anzahl aber nur %s Bytes</translation>
    </message>
    <message>
        <source>library %s has the class tag %s at byte %s where %s belongs</source>
        <translation>Bibliothek %s hat die Klassenmarke %s bei Byte %s, wo %s stehen muss</translation>
    </message>
    <message>
        <source>the class record has schema %s, expected %s</source>
        <translation>der Klasseneintrag hat das Schema %s, erwartet wird %s</translation>
    </message>
    <message>
        <source>the class record does not name CPlotvaneLibrary</source>
        <translation>der Klasseneintrag nennt nicht CPlotvaneLibrary</translation>
    </message>
    <message>
        <source>library %s path at byte %s is a wide-character string, which project files do not hold</source>
        <translation>der Pfad von Bibliothek %s bei Byte %s ist eine Breitzeichen-Zeichenkette, die Projektdateien nicht enthalten</translation>
    </message>
    <message>
        <source>library %s alias at byte %s is a wide-character string, which project files do not hold</source>
        <translation>der Alias von Bibliothek %s bei Byte %s ist eine Breitzeichen-Zeichenkette, die Projektdateien nicht enthalten</translation>
    </message>
    <message>
        <source>the primary directory at byte %s is a wide-character string, which project files do not hold</source>
        <translation>das Primärverzeichnis bei Byte %s ist eine Breitzeichen-Zeichenkette, die Projektdateien nicht enthalten</translation>
    </message>
    <message>
        <source>library %s path at byte %s claims %s bytes but only %s remain</source>
        <translation>der Pfad von Bibliothek %s bei Byte %s gibt %s Bytes an, es bleiben aber nur %s</translation>
    </message>
    <message>
        <source>library %s alias at byte %s claims %s bytes but only %s remain</source>
        <translation>der Alias von Bibliothek %s bei Byte %s gibt %s Bytes an, es bleiben aber nur %s</translation>
    </message>
    <message>
        <source>the primary directory at byte %s claims %s bytes but only %s remain</source>
        <translation>das Primärverzeichnis bei Byte %s gibt %s Bytes an, es bleiben aber nur %s</translation>
    </message>
    <message>
        <source>library %s path holds a line break or another control character</source>
        <translation>der Pfad von Bibliothek %s enthält einen Zeilenumbruch oder ein anderes Steuerzeichen</translation>
    </message>
    <message>
        <source>library %s alias holds a line break or another control character</source>
        <translation>der Alias von Bibliothek %s enthält einen Zeilenumbruch oder ein anderes Steuerzeichen</translation>
    </message>
    <message>
        <source>the primary directory holds a line break or another control character</source>
        <translation>das Primärverzeichnis enthält einen Zeilenumbruch oder ein anderes Steuerzeichen</translation>
    </message>
    <message>
        <source>Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||</source>
        <translation>Projektdatei (*.kpj)|*.kpj|Alle Dateien (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Library entry is duplicated with different access types</source>
        <translation>Der Bibliothekseintrag ist mit anderem Zugriffstyp doppelt vorhanden</translation>
    </message>
</context>
<context>
    <name>TreeAccessible</name>
    <message>
        <source>Expand</source>
        <translation>Aufklappen</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Zuklappen</translation>
    </message>
    <message>
        <source>Shows the rows under this row</source>
        <translation>Zeigt die Zeilen unter dieser Zeile</translation>
    </message>
    <message>
        <source>Hides the rows under this row</source>
        <translation>Blendet die Zeilen unter dieser Zeile aus</translation>
    </message>
</context>
<context>
    <name>Tutorial</name>
    <message>
        <source>Unable to open the tutorial directory %s: %s.</source>
        <translation>Das Lernprogrammverzeichnis %s kann nicht geöffnet werden: %s.</translation>
    </message>
    <message>
        <source>Cannot copy %s: The destination folder is a subfolder of the source folder.</source>
        <translation>%s kann nicht kopiert werden: Der Zielordner ist ein Unterordner des Quellordners.</translation>
    </message>
    <message>
        <source>Cannot copy the tutorial %s: its location %s in the tutorial catalogue is not a directory below the Tutor directory.</source>
        <translation>Das Lernprogramm %s kann nicht kopiert werden: Sein Ort %s im Lernprogrammkatalog ist kein Verzeichnis unterhalb des Tutor-Verzeichnisses.</translation>
    </message>
    <message>
        <source>Cannot copy to %s: the path is too long.</source>
        <translation>Nach %s kann nicht kopiert werden: Der Pfad ist zu lang.</translation>
    </message>
    <message>
        <source>The copy was cancelled. What it had made in %s has been removed.</source>
        <translation>Das Kopieren wurde abgebrochen. Was dabei in %s angelegt wurde, ist entfernt.</translation>
    </message>
    <message>
        <source>The copy was cancelled, but not all it had made in %s could be removed: %s.</source>
        <translation>Das Kopieren wurde abgebrochen, aber nicht alles, was dabei in %s angelegt wurde, konnte entfernt werden: %s.</translation>
    </message>
    <message>
        <source>The working copy was made, but it could not be recorded in %s: %s.</source>
        <translation>Die Arbeitskopie wurde angelegt, konnte aber nicht in %s eingetragen werden: %s.</translation>
    </message>
    <message>
        <source>Expanding Path</source>
        <translation>Pfad wird erweitert</translation>
    </message>
    <message>
        <source>%s</source>
        <translation>%s</translation>
    </message>
    <message>
        <source>%s
%s</source>
        <translation>%s
%s</translation>
    </message>
    <message>
        <source>there is no tutorial catalogue</source>
        <translation>es gibt keinen Lernprogrammkatalog</translation>
    </message>
    <message>
        <source>%s: %s</source>
        <translation>%s: %s</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>No Active Project found, Do you want to convert Pre-Tarnwick Office projects
into new project files from %s?</source>
        <translation>Kein aktives Projekt gefunden. Sollen Projekte aus der Zeit vor Tarnwick Office
aus %s in neue Projektdateien umgewandelt werden?</translation>
    </message>
</context>
<context>
    <name>Wizard</name>
    <message>
        <source>You must supply a project name.</source>
        <translation>Bitte geben Sie einen Projektnamen an.</translation>
    </message>
    <message>
        <source>You must supply a project location.</source>
        <translation>Bitte geben Sie den Ort der Projektdatei an.</translation>
    </message>
    <message>
        <source>You must supply a primary directory.</source>
        <translation>Bitte geben Sie ein Primärverzeichnis an.</translation>
    </message>
    <message>
        <source>A project name with a &apos;/&apos; or a control character, or the name &quot;.&quot; or &quot;..&quot;, is not allowed.</source>
        <translation>Ein Projektname mit &apos;/&apos; oder einem Steuerzeichen sowie die Namen &quot;.&quot; und &quot;..&quot; sind nicht erlaubt.</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; does not exist, create it?</source>
        <translation>Das Verzeichnis &apos;%s&apos; existiert nicht. Soll es angelegt werden?</translation>
    </message>
    <message>
        <source>Unable to create directory &apos;%s&apos;: %s.</source>
        <translation>Das Verzeichnis &apos;%s&apos; kann nicht angelegt werden: %s.</translation>
    </message>
    <message>
        <source>This library is already added.</source>
        <translation>Diese Bibliothek ist bereits hinzugefügt.</translation>
    </message>
    <message>
        <source>You must supply a directory for the working copy.</source>
        <translation>Bitte geben Sie ein Verzeichnis für die Arbeitskopie an.</translation>
    </message>
    <message>
        <source>The tutorial catalogue %s cannot be read: %s.</source>
        <translation>Der Lernprogrammkatalog %s kann nicht gelesen werden: %s.</translation>
    </message>
    <message>
        <source>Project Name: %s</source>
        <translation>Projektname: %s</translation>
    </message>
    <message>
        <source>Project File Location: %s</source>
        <translation>Speicherort der Projektdatei: %s</translation>
    </message>
    <message>
        <source>Primary Directory: %s</source>
        <translation>Primärverzeichnis: %s</translation>
    </message>
    <message>
        <source>Libraries:</source>
        <translation>Bibliotheken:</translation>
    </message>
    <message>
        <source>    %s</source>
        <translation>    %s</translation>
    </message>
    <message>
        <source>Korvalent File|*.kpj||</source>
        <translation>Korvalent-Datei|*.kpj||</translation>
    </message>
</context>
</TS>
