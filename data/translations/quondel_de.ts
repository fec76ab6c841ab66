<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CMainFrame</name>
    <message><source>&amp;File</source><translation>&amp;Datei</translation></message>
    <message><source>&amp;New	Ctrl+N</source><translation>&amp;Neu	Strg+N</translation></message>
    <message><source>&amp;Open...	Ctrl+O</source><translation>Ö&amp;ffnen...	Strg+O</translation></message>
    <message><source>&amp;Save	Ctrl+S</source><translation>&amp;Speichern	Strg+S</translation></message>
    <message><source>Save &amp;As...</source><translation>Speichern &amp;unter...</translation></message>
    <message><source>&amp;Wizard...</source><translation>&amp;Assistent...</translation></message>
    <message><source>Recent File</source><translation>Zuletzt geöffnete Datei</translation></message>
    <message><source>E&amp;xit	Ctrl+Q</source><translation>&amp;Beenden	Strg+Q</translation></message>
    <message><source>&amp;Project</source><translation>&amp;Projekt</translation></message>
    <message><source>&amp;Archive...</source><translation>&amp;Archivieren...</translation></message>
    <message><source>Li&amp;braries...	Ins</source><translation>&amp;Bibliotheken...	Einfg</translation></message>
    <message><source>&amp;Import Existing Searchorder	Ctrl+I</source><translation>Vorhandene Suchreihenfolge &amp;importieren	Strg+I</translation></message>
    <message><source>&amp;Migrate Existing Projects</source><translation>Vorhandene Projekte &amp;übernehmen</translation></message>
    <message><source>&amp;View</source><translation>&amp;Ansicht</translation></message>
    <message><source>&amp;Toolbar</source><translation>&amp;Symbolleiste</translation></message>
    <message><source>&amp;Status Bar</source><translation>S&amp;tatusleiste</translation></message>
    <message><source>&amp;Help</source><translation>&amp;Hilfe</translation></message>
    <message><source>Project Manager Help &amp;Topics</source><translation>&amp;Hilfethemen zum Projektmanager</translation></message>
    <message><source>&amp;TWK Getting Started</source><translation>&amp;Erste Schritte mit TWK</translation></message>
    <message><source>&amp;Using Help</source><translation>Hilfe &amp;verwenden</translation></message>
    <message><source>&amp;About Project Manager...</source><translation>&amp;Info über den Projektmanager...</translation></message>
    <message><source>Ready</source><translation>Bereit</translation></message>
    <message><source>Create a new project
New</source><translation>Ein neues Projekt anlegen
Neu</translation></message>
    <message><source>Open an existing project
Open</source><translation>Ein vorhandenes Projekt öffnen
Öffnen</translation></message>
    <message><source>Save the project
Save</source><translation>Das Projekt speichern
Speichern</translation></message>
    <message><source>Save the project under a new name
Save As</source><translation>Das Projekt unter einem neuen Namen speichern
Speichern unter</translation></message>
    <message><source>Activate the Project Manager wizard
Wizard</source><translation>Den Assistenten des Projektmanagers starten
Assistent</translation></message>
    <message><source>Open this project</source><translation>Dieses Projekt öffnen</translation></message>
    <message><source>Quit the program; offers to save the project
Exit</source><translation>Das Programm beenden; bietet an, das Projekt zu speichern
Beenden</translation></message>
    <message><source>Archive a projects data
Archive</source><translation>Die Daten eines Projekts archivieren
Archivieren</translation></message>
    <message><source>Edit library search order
Edit search order</source><translation>Die Suchreihenfolge der Bibliotheken bearbeiten
Suchreihenfolge bearbeiten</translation></message>
    <message><source>Import existing libraries from a plotvane.ini file
Import searchorder</source><translation>Vorhandene Bibliotheken aus einer Datei plotvane.ini importieren
Suchreihenfolge importieren</translation></message>
    <message><source>Migrate pre-Tarnwick Office projects into a .kpj
Migrate Projects</source><translation>Projekte aus der Zeit vor Tarnwick Office in eine .kpj übernehmen
Projekte übernehmen</translation></message>
    <message><source>Show or hide the toolbar
Toggle Toolbar</source><translation>Die Symbolleiste ein- oder ausblenden
Symbolleiste ein/aus</translation></message>
    <message><source>Show or hide the status bar
Toggle Status Bar</source><translation>Die Statusleiste ein- oder ausblenden
Statusleiste ein/aus</translation></message>
    <message><source>Display the Project Manager Help dialog box
Help Topics</source><translation>Die Hilfe zum Projektmanager anzeigen
Hilfethemen</translation></message>
    <message><source>Display Help on Getting Started with Tarnwick Office</source><translation>Hilfe zu den ersten Schritten mit Tarnwick Office anzeigen</translation></message>
    <message><source>Show how to use help
Using Help</source><translation>Zeigen, wie die Hilfe benutzt wird
Hilfe verwenden</translation></message>
    <message><source>Show program information and version
About</source><translation>Programminformationen und Version anzeigen
Info</translation></message>
    <message><source>Show help for the button, menu or window clicked next
Help</source><translation>Hilfe zur Schaltfläche, zum Menü oder Fenster anzeigen, das als Nächstes angeklickt wird
Hilfe</translation></message>
    <message><source>Toolbar</source><translation>Symbolleiste</translation></message>
    <message><source>Status Bar</source><translation>Statusleiste</translation></message>
    <message><source>Menu</source><translation>Menü</translation></message>
    <message><source>Status</source><translation>Status</translation></message>
    <message><source>Size Grip</source><translation>Größengriff</translation></message>
    <message><source>CAP</source><translation>UF</translation></message>
    <message><source>NUM</source><translation>NUM</translation></message>
    <message><source>SCRL</source><translation>RF</translation></message>
</context>
<context>
    <name>CPrimaryDirBar</name>
    <message><source>Primary Directory Bar</source><translation>Leiste Primärverzeichnis</translation></message>
    <message><source>Primary &amp;Directory:</source><translation>Primär&amp;verzeichnis:</translation></message>
    <message><source>&amp;Browse...</source><translation>Du&amp;rchsuchen...</translation></message>
    <message><source>The directory where the project's own schematics and symbols are written</source><translation>Das Verzeichnis, in das die eigenen Schaltpläne und Symbole des Projekts geschrieben werden</translation></message>
    <message><source>Choose the primary directory</source><translation>Das Primärverzeichnis wählen</translation></message>
</context>
<context>
    <name>CQuondelView</name>
    <message><source>Project</source><translation>Projekt</translation></message>
    <message><source>Select Directory</source><translation>Verzeichnis auswählen</translation></message>
</context>
<context>
    <name>CLibTree</name>
    <message><source>Libraries</source><translation>Bibliotheken</translation></message>
</context>
</TS>
