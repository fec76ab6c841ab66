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
    <message><source>E&amp;xit</source><translation>&amp;Beenden</translation></message>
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
</context>
</TS>
