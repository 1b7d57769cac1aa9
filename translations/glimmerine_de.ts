<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>glim::ClipboardExport</name>
    <message>
        <source>The results could not be placed on the clipboard.</source>
        <translation>Die Ergebnisse konnten nicht in die Zwischenablage gelegt werden.</translation>
    </message>
</context>
<context>
    <name>glim::CompareLanguage</name>
    <message>
        <source>a date takes no unit</source>
        <translation>ein Datum hat keine Einheit</translation>
    </message>
    <message>
        <source>the date is not valid</source>
        <translation>das Datum ist ungültig</translation>
    </message>
    <message>
        <source>the number is out of range (at most %1 significant digits)</source>
        <translation>die Zahl liegt außerhalb des Bereichs (höchstens %1 signifikante Stellen)</translation>
    </message>
    <message>
        <source>a fraction takes no unit</source>
        <translation>ein Bruch hat keine Einheit</translation>
    </message>
    <message>
        <source>a size takes no unit</source>
        <translation>eine Größe hat keine weitere Einheit</translation>
    </message>
    <message>
        <source>unknown unit &apos;%1&apos; (the units are %2)</source>
        <extracomment>%1 is the word the user typed; %2 lists the units, which stay as they are.</extracomment>
        <translation>unbekannte Einheit &apos;%1&apos; (die Einheiten sind %2)</translation>
    </message>
    <message>
        <source>expected a number or a date after &apos;%1&apos;</source>
        <extracomment>%1 is an operator of the conditions, such as &gt;=.</extracomment>
        <translation>Zahl oder Datum erwartet nach &apos;%1&apos;</translation>
    </message>
    <message>
        <source>use ~ for text, as in Make ~ Canon</source>
        <extracomment>Keep &quot;~&quot; and &quot;Make ~ Canon&quot; as they are: they are written in the conditions.</extracomment>
        <translation>verwenden Sie ~ für Text, wie in Make ~ Canon</translation>
    </message>
    <message>
        <source>expected a number or a date</source>
        <translation>Zahl oder Datum erwartet</translation>
    </message>
    <message>
        <source>a range cannot follow &apos;%1&apos;</source>
        <extracomment>%1 is an operator of the conditions, such as &gt;=; a range is written LOW..HIGH.</extracomment>
        <translation>ein Bereich kann nicht auf &apos;%1&apos; folgen</translation>
    </message>
    <message>
        <source>the two ends of the range are not alike</source>
        <translation>die beiden Enden des Bereichs sind nicht gleichartig</translation>
    </message>
    <message>
        <source>the range ends before it begins</source>
        <translation>der Bereich endet, bevor er beginnt</translation>
    </message>
    <message>
        <source>expected a condition before &apos;|&apos;</source>
        <extracomment>Texts about the conditions: keep the operators (; | ~ &lt; = &gt;) as they are.</extracomment>
        <translation>Bedingung erwartet vor &apos;|&apos;</translation>
    </message>
    <message>
        <source>expected a condition after &apos;|&apos;</source>
        <translation>Bedingung erwartet nach &apos;|&apos;</translation>
    </message>
    <message>
        <source>the quote is not closed</source>
        <translation>das Anführungszeichen wird nicht geschlossen</translation>
    </message>
    <message>
        <source>expected &apos;;&apos; or &apos;|&apos; after the quoted text</source>
        <translation>&apos;;&apos; oder &apos;|&apos; erwartet nach dem Text in Anführungszeichen</translation>
    </message>
    <message>
        <source>expected a condition after &apos;%1&apos;</source>
        <extracomment>%1 is the keyword not, as typed, which stays as it is.</extracomment>
        <translation>Bedingung erwartet nach &apos;%1&apos;</translation>
    </message>
    <message>
        <source>a tag that holds &apos;%1&apos; is written in quotes</source>
        <extracomment>%1 is an operator character, such as &lt; or ~.</extracomment>
        <translation>ein Tag, das &apos;%1&apos; enthält, wird in Anführungszeichen geschrieben</translation>
    </message>
    <message>
        <source>expected a tag after &apos;%1&apos;</source>
        <extracomment>%1 is the keyword typed (has or no), which stays as it is.</extracomment>
        <translation>Tag erwartet nach &apos;%1&apos;</translation>
    </message>
    <message>
        <source>expected an operator after the quoted tag</source>
        <translation>Operator erwartet nach dem Tag in Anführungszeichen</translation>
    </message>
    <message>
        <source>expected a text after &apos;~&apos;</source>
        <translation>Text erwartet nach &apos;~&apos;</translation>
    </message>
    <message>
        <source>expected a condition</source>
        <translation>Bedingung erwartet</translation>
    </message>
</context>
<context>
    <name>glim::ControlTable</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation>Ziehen Sie Dateien hierher. Ein Doppelklick entfernt einen Eintrag. Ziehen Sie die Trennlinie | nach rechts aus dem Fenster, um die vollständigen Namen zu sehen.</translation>
    </message>
    <message>
        <source>Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation>Ein Doppelklick entfernt einen Eintrag. Ziehen Sie die Trennlinie | nach rechts aus dem Fenster, um die vollständigen Namen zu sehen.</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Compare values: ISO &gt;= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright</source>
        <extracomment>The examples after the colon are typed as they stand: keep them in English</extracomment>
        <translation>Werte vergleichen: ISO &gt;= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright</translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Add Image File(s)</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Bilddatei(en) hinzufügen</translation>
    </message>
    <message>
        <source>Add All Image File(s) In Folder</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Alle Bilder im Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Beispieldateien laden</translation>
    </message>
    <message>
        <source>Match Option</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <source>Match case</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Groß/klein</translation>
    </message>
    <message>
        <source>Whole word</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Ganzwort</translation>
    </message>
    <message>
        <source>Regex</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Regex</translation>
    </message>
    <message>
        <source>All tags</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Alle Tags</translation>
    </message>
    <message>
        <source>Compare</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Search For This Text Within Metadata</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Diesen Text in den Metadaten suchen</translation>
    </message>
    <message>
        <source>Start Finding</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Suche starten</translation>
    </message>
    <message>
        <source>Open Selected File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ausgewählte Datei öffnen</translation>
    </message>
    <message>
        <source>Open All Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Alle Dateien öffnen</translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Als Textdatei speichern</translation>
    </message>
    <message>
        <source>Save Results As Excel File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Als Excel-Datei speichern</translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ergebnisse leeren</translation>
    </message>
    <message>
        <source>Remove Results Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ergebnisse mit X entfernen</translation>
    </message>
    <message>
        <source>Remove Results Not Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ergebnisse ohne X entfernen</translation>
    </message>
</context>
<context>
    <name>glim::ErrorTrap</name>
    <message>
        <source>Unknown error</source>
        <extracomment>The description of a failure that says nothing of itself, in the error box.</extracomment>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>glim::FindArguments</name>
    <message>
        <source>Usage: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER...
       glimmerine-find --tags [options] [--] FILE-OR-FOLDER...
Searches the metadata of each file (read by ExifTool) for PHRASE and prints every
metadata line whose value holds it. A folder stands for every file in it and in its
sub-folders, folder by folder. With --tags, prints instead every tag name the files
hold and the number of files holding it, most frequent first: the names a TAG of
--compare or a GLOB of --tag is matched against.
</source>
        <extracomment>glimmerine-find --help, first part: how it is called and what it does. Keep the program&apos;s name, PHRASE, FILE-OR-FOLDER and the options as they are; keep lines under 80 characters.</extracomment>
        <translation>Aufruf: glimmerine-find [Optionen] [--] PHRASE FILE-OR-FOLDER...
        glimmerine-find --tags [Optionen] [--] FILE-OR-FOLDER...
Durchsucht die Metadaten jeder Datei (von ExifTool gelesen) nach PHRASE und
gibt jede Metadatenzeile aus, deren Wert sie enthält. Ein Ordner steht für jede
Datei darin und in seinen Unterordnern, Ordner für Ordner. Mit --tags wird
stattdessen jeder Tag-Name ausgegeben, den die Dateien enthalten, mit der Zahl
der Dateien, die ihn enthalten, die häufigsten zuerst: die Namen, mit denen ein
TAG von --compare oder ein GLOB von --tag verglichen wird.
</translation>
    </message>
    <message>
        <source>Options:
  -c, --match-case        compare case-sensitively (default: ignore case)
  --word                  match whole words only
  --regex                 PHRASE is a Perl-compatible regular expression
  --compare               PHRASE is conditions joined by &quot;;&quot; (all must hold)
                          and &quot;|&quot; (either may hold, binding tighter). A
                          condition is TAG OP VALUE, TAG LOW..HIGH, TAG ~ TEXT,
                          TAG = &quot;TEXT&quot;, TAG != &quot;TEXT&quot;, has TAG, no TAG or
                          not CONDITION; OP is one of &lt; &lt;= &gt; &gt;= = !=, TAG a
                          pattern as for --tag (quoted where it holds an
                          operator) or left out, VALUE a number, fraction, size
                          (2 MB) or date (2019-06, 2019-06-17 14:30), e.g.
                          &quot;Make ~ Canon | Make ~ Nikon; ISO &gt;= 800; no
                          Copyright&quot;. Not with -c, --word or --regex
  --all-tags              every tag with its group, duplicates and unknown tags too
  --tag GLOB              only lines whose tag matches GLOB (* ? [...], any case)
  --tags                  list the tag names of the files (with --all-tags, with
                          their group; with --tag, those it matches) and how many
                          files hold each, instead of searching
  --format FORMAT         aligned (default), tsv, jsonl or csv
  --ext EXT               in folders, only files ending in .EXT (* for all)
  --timeout SECONDS       give up on a file ExifTool takes longer for: 0.001 to 86400
                          (default 60), or 0 for no limit
  -q, --quiet             no progress on standard error
  --no-cache              neither use nor fill the metadata cache
  --clear-cache           empty the metadata cache and exit
  --                      end of options (for a phrase that starts with &quot;-&quot;)
  -h, --help              show this help
  -v, --version           show the version
</source>
        <extracomment>glimmerine-find --help, second part: the options. Keep the options, FORMAT&apos;s values (aligned, tsv, jsonl, csv), the Compare keywords (has, no, not) and operators as they are, and the descriptions in one column under 80 characters.</extracomment>
        <translation>Optionen:
  -c, --match-case        Groß-/Kleinschreibung beachten (Vorgabe: nicht
                          beachten)
  --word                  nur ganze Wörter finden
  --regex                 PHRASE ist ein Perl-kompatibler regulärer Ausdruck
  --compare               PHRASE sind Bedingungen, verbunden durch &quot;;&quot; (alle
                          müssen gelten) und &quot;|&quot; (eine davon genügt, bindet
                          stärker). Eine Bedingung ist TAG OP VALUE,
                          TAG LOW..HIGH, TAG ~ TEXT, TAG = &quot;TEXT&quot;,
                          TAG != &quot;TEXT&quot;, has TAG, no TAG oder not CONDITION;
                          OP ist einer von &lt; &lt;= &gt; &gt;= = !=, TAG ein Muster wie
                          bei --tag (in Anführungszeichen, wenn es einen
                          Operator enthält) oder weggelassen, VALUE eine Zahl,
                          ein Bruch, eine Größe (2 MB) oder ein Datum
                          (2019-06, 2019-06-17 14:30), z. B. &quot;Make ~ Canon |
                          Make ~ Nikon; ISO &gt;= 800; no Copyright&quot;. Nicht mit
                          -c, --word oder --regex
  --all-tags              jedes Tag mit seiner Gruppe, auch doppelte und
                          unbekannte
  --tag GLOB              nur Zeilen, deren Tag zu GLOB passt (* ? [...],
                          Groß-/Kleinschreibung egal)
  --tags                  statt zu suchen die Tag-Namen der Dateien auflisten
                          (mit --all-tags mit ihrer Gruppe; mit --tag nur die
                          passenden) und wie viele Dateien jedes enthalten
  --format FORMAT         aligned (Vorgabe), tsv, jsonl oder csv
  --ext EXT               in Ordnern nur Dateien mit der Endung .EXT (* für
                          alle)
  --timeout SECONDS       eine Datei aufgeben, für die ExifTool länger braucht:
                          0.001 bis 86400 (Vorgabe 60) oder 0 für keine Grenze
  -q, --quiet             keinen Fortschritt auf der Standardfehlerausgabe
  --no-cache              den Metadaten-Zwischenspeicher weder nutzen noch
                          füllen
  --clear-cache           den Metadaten-Zwischenspeicher leeren und beenden
  --                      Ende der Optionen (für eine PHRASE, die mit &quot;-&quot;
                          beginnt)
  -h, --help              diese Hilfe anzeigen
  -v, --version           die Version anzeigen
</translation>
    </message>
    <message>
        <source>On a terminal, control characters and bytes that are not UTF-8 are shown as \xNN.
Exit status: 0 when a line matched, 1 when none did, 2 when a file could not be read
or another error happened (matches are still printed).
ExifTool is taken from GLIMMERINE_EXIFTOOL when set, otherwise from PATH.
</source>
        <extracomment>glimmerine-find --help, last part. Keep the byte escape (a backslash, x, NN), GLIMMERINE_EXIFTOOL and PATH as they are; keep lines under 80 characters.</extracomment>
        <translation>Auf einem Terminal werden Steuerzeichen und Bytes, die kein UTF-8 sind, als
\xNN angezeigt.
Rückgabewert: 0, wenn eine Zeile passte, 1, wenn keine passte, 2, wenn eine
Datei nicht gelesen werden konnte oder ein anderer Fehler auftrat (Treffer
werden trotzdem ausgegeben).
ExifTool wird aus GLIMMERINE_EXIFTOOL genommen, wenn gesetzt, sonst aus PATH.
</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot; (aligned, tsv, jsonl or csv)</source>
        <extracomment>The format names are keywords of the command line: keep them as they are.</extracomment>
        <translation>unbekanntes Format „%1“ (aligned, tsv, jsonl oder csv)</translation>
    </message>
    <message>
        <source>--timeout takes a number of seconds from 0.001 to 86400, or 0 for no limit (&quot;%1&quot; is neither)</source>
        <translation>--timeout erwartet eine Anzahl Sekunden von 0.001 bis 86400 oder 0 für keine Grenze („%1“ ist keines von beiden)</translation>
    </message>
    <message>
        <source>--compare does not go with --regex, --word or -c (see --help)</source>
        <translation>--compare ist nicht mit --regex, --word oder -c kombinierbar (siehe --help)</translation>
    </message>
    <message>
        <source>give at least one file (see --help)</source>
        <translation>geben Sie mindestens eine Datei an (siehe --help)</translation>
    </message>
    <message>
        <source>give a phrase and at least one file (see --help)</source>
        <translation>geben Sie einen Suchtext und mindestens eine Datei an (siehe --help)</translation>
    </message>
    <message>
        <source>the phrase is blank</source>
        <translation>der Suchtext ist leer</translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <extracomment>%1 is Qt&apos;s own message about the command line, such as &quot;Unknown option &apos;x&apos;.&quot;</extracomment>
        <translation>%1 (siehe --help)</translation>
    </message>
</context>
<context>
    <name>glim::FindCommand</name>
    <message>
        <source>the cache could not be emptied: %1</source>
        <translation>der Zwischenspeicher konnte nicht geleert werden: %1</translation>
    </message>
    <message>
        <source>the cache cannot be opened: %1</source>
        <translation>der Zwischenspeicher kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>the cache cannot be opened: %1; nor could its files be removed: %2</source>
        <translation>der Zwischenspeicher kann nicht geöffnet werden: %1; auch seine Dateien konnten nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>searching without the cache: %1</source>
        <translation>Suche ohne Zwischenspeicher: %1</translation>
    </message>
    <message>
        <source>Processing: %1 (%2/%3)</source>
        <extracomment>Progress on standard error: %1 is the file&apos;s name, %2 of %3 files so far.</extracomment>
        <translation>Verarbeitung: %1 (%2/%3)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 why it could not be read.</extracomment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cache: %1</source>
        <extracomment>%1 is a message about the metadata cache.</extracomment>
        <translation>Zwischenspeicher: %1</translation>
    </message>
    <message>
        <source>ExifTool does not work in its -stay_open mode: no reader could be started</source>
        <extracomment>-stay_open is ExifTool&apos;s option: keep it as it is.</extracomment>
        <translation>ExifTool arbeitet nicht im Modus -stay_open: Es konnte kein Leser gestartet werden</translation>
    </message>
    <message>
        <source>%1 (named by GLIMMERINE_EXIFTOOL)</source>
        <extracomment>%1 is the path of the ExifTool program that the variable GLIMMERINE_EXIFTOOL names.</extracomment>
        <translation>%1 (angegeben in GLIMMERINE_EXIFTOOL)</translation>
    </message>
    <message>
        <source>ExifTool at %1 started but did not answer within %2 s: something it reads as it starts, such as its configuration file ~/.ExifTool_config, may be keeping it waiting.</source>
        <extracomment>%1 is ExifTool&apos;s path, %2 a number of seconds.</extracomment>
        <translation>ExifTool unter %1 wurde gestartet, hat aber nicht innerhalb von %2 s geantwortet: Etwas, das es beim Start liest, etwa seine Konfigurationsdatei ~/.ExifTool_config, lässt es womöglich warten.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started. Install it (Debian and Ubuntu package: libimage-exiftool-perl) and try again.</source>
        <translation>ExifTool konnte nicht gefunden oder gestartet werden. Installieren Sie es (Debian- und Ubuntu-Paket: libimage-exiftool-perl) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started: GLIMMERINE_EXIFTOOL names &quot;%1&quot;, which is not on PATH.</source>
        <translation>ExifTool konnte nicht gefunden oder gestartet werden: GLIMMERINE_EXIFTOOL nennt „%1“, das nicht im PATH liegt.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: there is no such file.</source>
        <translation>ExifTool konnte unter %1 nicht gefunden oder gestartet werden: Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: it is a folder.</source>
        <translation>ExifTool konnte unter %1 nicht gefunden oder gestartet werden: Das ist ein Ordner.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: it is not executable.</source>
        <translation>ExifTool konnte unter %1 nicht gefunden oder gestartet werden: Die Datei ist nicht ausführbar.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1.</source>
        <translation>ExifTool konnte unter %1 nicht gefunden oder gestartet werden.</translation>
    </message>
</context>
<context>
    <name>glim::InputListActions</name>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Datei(en) hinzufügen - mehrere Dateien mit Strg und Umschalt auswählen</translation>
    </message>
    <message>
        <source>Image Files</source>
        <extracomment>The description of the pictures the file dialog offers</extracomment>
        <translation>Bilddateien</translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <translation>Sie haben zu viele Dateien zum Hinzufügen ausgewählt.<byte value="xd"/><byte value="xd"/>Bitte fügen Sie sie über die Schaltfläche „Alle Bilder im Ordner hinzufügen“ hinzu.</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Geben Sie die Dateiendung der zu ladenden Dateien ein:<byte value="xd"/><byte value="xd"/>(* für alle Dateien, txt für alle txt-Dateien, doc für alle doc-Dateien usw.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Bitte wählen Sie einen Ordner:</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Möchten Sie den Ordner öffnen, in dem diese Beispieldateien liegen (damit Sie sie ansehen können, bevor Sie mit ihnen arbeiten)?</translation>
    </message>
</context>
<context>
    <name>glim::Main</name>
    <message>
        <source>not found: %1</source>
        <translation>nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>glim::MainWindow</name>
    <message>
        <source>Metadata is information stored in almost any type of file. It can include your name, your company or organization&apos;s name, the name of your computer, the name of the network server or drive where you saved the file, personalized comments and the names and times of previous document authors, revisions, or versions.<byte value="xd"/><byte value="xd"/>Metadata for files can be viewed by right-clicking the file in your file manager and clicking &apos;Properties&apos;.<byte value="xd"/><byte value="xd"/>Sometimes this software cannot search long numeric values. For example, when searching the Altitude metadata of an image, 352.676 will succeed but 352.6765140 will fail. Therefore, please try reducing your length/precision if you are not getting the results you want.<byte value="xd"/>
<byte value="xd"/>
Questions? Please contact Team Tarnwick at %1</source>
        <translation>Metadaten sind Informationen, die in fast jeder Art von Datei gespeichert sind. Dazu können Ihr Name, der Name Ihrer Firma oder Organisation, der Name Ihres Computers, der Name des Netzwerkservers oder Laufwerks, auf dem Sie die Datei gespeichert haben, persönliche Kommentare sowie die Namen und Zeiten früherer Autoren, Überarbeitungen oder Versionen eines Dokuments gehören.<byte value="xd"/><byte value="xd"/>Die Metadaten einer Datei können Sie ansehen, indem Sie im Dateimanager mit der rechten Maustaste auf die Datei klicken und „Eigenschaften“ wählen.<byte value="xd"/><byte value="xd"/>Manchmal kann diese Software lange Zahlenwerte nicht durchsuchen. Wenn Sie zum Beispiel die Höhenangabe (Altitude) eines Bildes durchsuchen, wird 352.676 gefunden, 352.6765140 aber nicht. Versuchen Sie es daher mit weniger Stellen, wenn Sie nicht die gewünschten Ergebnisse erhalten.<byte value="xd"/>
<byte value="xd"/>
Fragen? Bitte wenden Sie sich an das Team Tarnwick: %1</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, so Glimmerine starts with its default settings. The damaged file was kept as %2.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden, daher startet Glimmerine mit den Standardeinstellungen. Die beschädigte Datei wurde als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Files to search</source>
        <translation>Zu durchsuchende Dateien</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Tick rows to copy, open or save them; Space ticks the selected rows.</source>
        <translation>Kreuzen Sie Zeilen an, um sie zu kopieren, zu öffnen oder zu speichern; die Leertaste kreuzt die ausgewählten Zeilen an.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>No program to open files was found on this desktop (install xdg-utils).</source>
        <translation>In dieser Arbeitsumgebung wurde kein Programm zum Öffnen von Dateien gefunden (installieren Sie xdg-utils).</translation>
    </message>
    <message>
        <source>Image(s)</source>
        <extracomment>The input list&apos;s header</extracomment>
        <translation>Bild(er)</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Ungültiger Eigenschaftswert</translation>
    </message>
</context>
<context>
    <name>glim::MatchRule</name>
    <message numerus="yes">
        <source>The pattern was too complex for %n value(s); they were not searched.</source>
        <extracomment>%n values whose matching took the regular expression engine too long.</extracomment>
        <translation>
            <numerusform>Das Muster war für %n Wert zu komplex; er wurde nicht durchsucht.</numerusform>
            <numerusform>Das Muster war für %n Werte zu komplex; sie wurden nicht durchsucht.</numerusform>
        </translation>
    </message>
    <message>
        <source>No line&apos;s tag matched &apos;%1&apos;.</source>
        <extracomment>%1 is the tag pattern the user gave, such as Date*.</extracomment>
        <translation>Keine Zeile hat ein Tag, das zu „%1“ passt.</translation>
    </message>
    <message>
        <source>Compare values: %1 at position %2: %3.</source>
        <extracomment>&quot;Compare values&quot; names the check box of that caption. %1 says what is wrong, %2 is a position in the phrase (counted from 1), %3 a hint at how to write it.</extracomment>
        <translation>Wertevergleich: %1 an Position %2: %3.</translation>
    </message>
    <message>
        <source>Compare values: %1 at position %2.</source>
        <extracomment>&quot;Compare values&quot; names the check box of that caption. %1 says what is wrong, %2 is a position in the phrase (counted from 1).</extracomment>
        <translation>Wertevergleich: %1 an Position %2.</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 at position %2.</source>
        <extracomment>%1 is the regular expression engine&apos;s own message, %2 a position in the phrase.</extracomment>
        <translation>Der reguläre Ausdruck ist ungültig: %1 an Position %2.</translation>
    </message>
</context>
<context>
    <name>glim::MetadataCache</name>
    <message>
        <source>%1; it was moved aside and is not used in this run</source>
        <extracomment>%1 says what went wrong with the metadata cache; &quot;it&quot; is the cache.</extracomment>
        <translation>%1; er wurde beiseitegelegt und wird in diesem Lauf nicht verwendet</translation>
    </message>
    <message>
        <source>%1; nothing more is written in this run</source>
        <extracomment>%1 says what went wrong with the metadata cache.</extracomment>
        <translation>%1; in diesem Lauf wird nichts mehr geschrieben</translation>
    </message>
    <message>
        <source>metadata cache not read: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht gelesen: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache: values shared by several entries were damaged; their files are read again (%1)</source>
        <extracomment>%1 is the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher: Von mehreren Einträgen gemeinsam genutzte Werte waren beschädigt; ihre Dateien werden neu gelesen (%1)</translation>
    </message>
    <message>
        <source>metadata cache not used: no folder for it</source>
        <translation>Metadaten-Zwischenspeicher nicht verwendet: Es gibt keinen Ordner dafür</translation>
    </message>
    <message>
        <source>metadata cache not used: %1</source>
        <extracomment>%1 says why, such as &quot;other users can write to /home/x, which holds the cache folder&quot;.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht verwendet: %1</translation>
    </message>
    <message>
        <source>metadata cache not used: less than %1 would be left free on the disk that holds %2</source>
        <extracomment>%1 is a size such as 64 MB, %2 the cache&apos;s folder.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht verwendet: Auf dem Datenträger mit %2 blieben weniger als %1 frei</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher: %1 (%2)</translation>
    </message>
    <message>
        <source>%1; it was moved aside, untouched, and a cache made anew</source>
        <extracomment>%1 says what was wrong with the file of the metadata cache; &quot;it&quot; is that file.</extracomment>
        <translation>%1; sie wurde unverändert beiseitegelegt und ein neuer Zwischenspeicher angelegt</translation>
    </message>
    <message>
        <source>%1; it was damaged, moved aside and made anew</source>
        <extracomment>%1 says what was wrong with the file of the metadata cache; &quot;it&quot; is that file.</extracomment>
        <translation>%1; sie war beschädigt, wurde beiseitegelegt und neu angelegt</translation>
    </message>
    <message>
        <source>not a metadata cache of Glimmerine</source>
        <translation>kein Metadaten-Zwischenspeicher von Glimmerine</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is a path, %2 the system&apos;s message, such as &quot;Permission denied&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <extracomment>Said of what stands where a file of the metadata cache should be: &quot;%1 was %2&quot;.</extracomment>
        <translation>eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>another user&apos;s file</source>
        <translation>die Datei eines anderen Benutzers</translation>
    </message>
    <message>
        <source>other users can write to %1, which holds the cache folder</source>
        <translation>andere Benutzer können in %1 schreiben, der den Ordner des Zwischenspeichers enthält</translation>
    </message>
    <message>
        <source>%1 is a symbolic link made by another user</source>
        <translation>%1 ist eine symbolische Verknüpfung eines anderen Benutzers</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>%1 is open to other users and cannot be closed: %2</source>
        <extracomment>%1 is the cache&apos;s folder, %2 the system&apos;s message.</extracomment>
        <translation>%1 ist für andere Benutzer zugänglich und kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>metadata cache: %1 was %2; it was moved aside and made anew</source>
        <extracomment>%1 is a file&apos;s path, %2 what it was, such as &quot;a symbolic link&quot;.</extracomment>
        <translation>Metadaten-Zwischenspeicher: %1 war %2; er wurde beiseitegelegt und neu angelegt</translation>
    </message>
    <message>
        <source>metadata cache not used: %1 is %2 and cannot be moved aside</source>
        <extracomment>%1 is a file&apos;s path, %2 what it is, such as &quot;a symbolic link&quot;.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht verwendet: %1 ist %2 und kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>metadata cache not used: %1: %2</source>
        <extracomment>%1 is the cache&apos;s path, %2 the system&apos;s message.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht verwendet: %1: %2</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <extracomment>A size in megabytes (10^6 bytes), such as 64 MB.</extracomment>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>metadata cache: an entry failed its check and was dropped (%1)</source>
        <extracomment>%1 is the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher: Ein Eintrag hat die Prüfung nicht bestanden und wurde verworfen (%1)</translation>
    </message>
    <message>
        <source>metadata cache not written: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht geschrieben: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache not written: less than %1 would be left free on its disk (%2); nothing more is written in this run</source>
        <extracomment>%1 is a size such as 64 MB, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht geschrieben: Auf seinem Datenträger blieben weniger als %1 frei (%2); in diesem Lauf wird nichts mehr geschrieben</translation>
    </message>
    <message>
        <source>metadata cache not pruned: %1 (%2)</source>
        <extracomment>Old entries of the metadata cache could not be removed. %1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht bereinigt: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache not cleared: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher nicht geleert: %1 (%2)</translation>
    </message>
    <message>
        <source>the disk had no room to empty it</source>
        <extracomment>Why the metadata cache&apos;s files were removed; &quot;it&quot; is the cache.</extracomment>
        <translation>auf dem Datenträger war kein Platz, um ihn zu leeren</translation>
    </message>
    <message>
        <source>its log could not be written into the database for want of room</source>
        <extracomment>Why the metadata cache&apos;s files were removed; &quot;its&quot; is the cache&apos;s.</extracomment>
        <translation>sein Protokoll konnte aus Platzmangel nicht in die Datenbank geschrieben werden</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2), so its files were removed to give their room back</source>
        <extracomment>%1 says why the metadata cache&apos;s files were removed, %2 is the cache&apos;s path.</extracomment>
        <translation>Metadaten-Zwischenspeicher: %1 (%2), daher wurden seine Dateien entfernt, um den Platz freizugeben</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2), nor could its files be removed: %3</source>
        <extracomment>%1 says why the metadata cache&apos;s files were to be removed, %2 is the cache&apos;s path, %3 the system&apos;s reason they could not be.</extracomment>
        <translation>Metadaten-Zwischenspeicher: %1 (%2), und seine Dateien konnten auch nicht entfernt werden: %3</translation>
    </message>
    <message>
        <source>%1; %2, so its files were removed to give their room back</source>
        <extracomment>%1 is what was said of the metadata cache before, %2 why its files were removed.</extracomment>
        <translation>%1; %2, daher wurden seine Dateien entfernt, um den Platz freizugeben</translation>
    </message>
    <message>
        <source>%1; %2, nor could its files be removed: %3</source>
        <extracomment>%1 is what was said of the metadata cache before, %2 why its files were to be removed, %3 the system&apos;s reason they could not be.</extracomment>
        <translation>%1; %2, und seine Dateien konnten auch nicht entfernt werden: %3</translation>
    </message>
</context>
<context>
    <name>glim::MetadataDump</name>
    <message>
        <source>ExifTool could not be found or started.</source>
        <translation>ExifTool konnte nicht gefunden oder gestartet werden.</translation>
    </message>
    <message>
        <source>Install it (Debian and Ubuntu package: libimage-exiftool-perl) and try again.</source>
        <translation>Installieren Sie es (Debian- und Ubuntu-Paket: libimage-exiftool-perl) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>ExifTool started but did not answer within %1 s.</source>
        <extracomment>%1 is a number of seconds.</extracomment>
        <translation>ExifTool wurde gestartet, hat aber nicht innerhalb von %1 s geantwortet.</translation>
    </message>
    <message>
        <source>Something it reads as it starts, such as its configuration file ~/.ExifTool_config, may be keeping it waiting.</source>
        <extracomment>Keep ~/.ExifTool_config as it is: it is the file&apos;s name.</extracomment>
        <translation>Etwas, das es beim Start liest, etwa seine Konfigurationsdatei ~/.ExifTool_config, lässt es womöglich warten.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>error reading the file</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message>
        <source>too large to read: its report runs past %1</source>
        <extracomment>Why a file was not read; %1 is a size such as 64 MB.</extracomment>
        <translation>zu groß zum Lesen: ihr Bericht ist länger als %1</translation>
    </message>
    <message>
        <source>The working folder could not be made: %1</source>
        <translation>Der Arbeitsordner konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>not read within %1 s</source>
        <extracomment>Why a file was not read; %1 is a number of seconds.</extracomment>
        <translation>nicht innerhalb von %1 s gelesen</translation>
    </message>
    <message>
        <source>the report could not be written completely</source>
        <translation>der Bericht konnte nicht vollständig geschrieben werden</translation>
    </message>
    <message>
        <source>ExifTool gave no report</source>
        <translation>ExifTool lieferte keinen Bericht</translation>
    </message>
</context>
<context>
    <name>glim::OneShotReader</name>
    <message>
        <source>no working folder in %1: %2</source>
        <extracomment>Why a file was not read: %1 is the temporary folder, %2 the system&apos;s reason.</extracomment>
        <translation>kein Arbeitsordner in %1: %2</translation>
    </message>
</context>
<context>
    <name>glim::ProgressDisplay</name>
    <message>
        <source>Progress Bar</source>
        <extracomment>The progress bar&apos;s text while nothing is going on.</extracomment>
        <translation>Fortschrittsbalken</translation>
    </message>
</context>
<context>
    <name>glim::QtDesktopServices</name>
    <message>
        <source>The workbook %1 could not be opened.</source>
        <translation>Die Arbeitsmappe %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>No application to open %1 was found.</source>
        <translation>Es wurde kein Programm gefunden, um %1 zu öffnen.</translation>
    </message>
    <message>
        <source>%1 could not be started to open %2.</source>
        <translation>%1 konnte nicht gestartet werden, um %2 zu öffnen.</translation>
    </message>
</context>
<context>
    <name>glim::ReaderPool</name>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>not read within %1 s</source>
        <extracomment>Why a file was not read; %1 is a number of seconds.</extracomment>
        <translation>nicht innerhalb von %1 s gelesen</translation>
    </message>
    <message>
        <source>ExifTool could not read it</source>
        <translation>ExifTool konnte sie nicht lesen</translation>
    </message>
</context>
<context>
    <name>glim::ResultsActions</name>
    <message>
        <source>Search These Files Only</source>
        <translation>Nur diese Dateien durchsuchen</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Remove entries containing: </source>
        <translation>Einträge entfernen, die Folgendes enthalten: </translation>
    </message>
    <message>
        <source>Remove entries not containing: </source>
        <translation>Einträge entfernen, die Folgendes nicht enthalten: </translation>
    </message>
    <message>
        <source>Text Files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>CSV Files</source>
        <translation>CSV-Dateien</translation>
    </message>
    <message>
        <source>JSON Lines</source>
        <translation>JSON Lines</translation>
    </message>
    <message>
        <source>The file %1 could not be created: %2</source>
        <translation>Die Datei %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <translation>Möchten Sie %1 wirklich überschreiben?</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation>Die Ergebnisse wurden in die Zwischenablage kopiert.<byte value="xd"/><byte value="xd"/>Klicken Sie in ein Feld, in das Sie sonst Text eingeben, und drücken Sie Strg+V, um den Inhalt der Zwischenablage einzufügen.</translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this software without error.</source>
        <translation>Excel ist auf diesem Computer nicht installiert. Es muss installiert sein, damit diese Software fehlerfrei arbeitet.</translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this feature.</source>
        <translation>Excel ist auf diesem Computer nicht installiert. Für diese Funktion muss es installiert sein.</translation>
    </message>
    <message>
        <source>A spreadsheet holds at most %L1 rows of results: the first %L1 of %L2 were exported.</source>
        <translation>Eine Tabelle fasst höchstens %L1 Ergebniszeilen: Die ersten %L1 von %L2 wurden exportiert.</translation>
    </message>
    <message>
        <source>Some values were longer than a spreadsheet cell holds (32,767 characters) and were cut.</source>
        <translation>Einige Werte waren länger, als eine Tabellenzelle fasst (32.767 Zeichen), und wurden gekürzt.</translation>
    </message>
    <message>
        <source>No files selected in list.</source>
        <translation>Keine Dateien in der Liste ausgewählt.</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Objektvariable oder With-Blockvariable nicht festgelegt</translation>
    </message>
    <message>
        <source>Can not open this file. It does not exist.</source>
        <translation>Diese Datei kann nicht geöffnet werden. Sie existiert nicht.</translation>
    </message>
    <message>
        <source>No file selected in Results list.</source>
        <translation>In der Ergebnisliste ist keine Datei ausgewählt.</translation>
    </message>
    <message>
        <source>Can not open this folder. It does not exist.</source>
        <translation>Dieser Ordner kann nicht geöffnet werden. Er existiert nicht.</translation>
    </message>
    <message>
        <source>The path could not be placed on the clipboard.</source>
        <translation>Der Pfad konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
</context>
<context>
    <name>glim::ResultsList</name>
    <message>
        <source>Image</source>
        <extracomment>The results list&apos;s column of the files&apos; paths</extracomment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Metadata Tag</source>
        <translation>Metadaten-Tag</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
<context>
    <name>glim::RuntimeError</name>
    <message>
        <source>Path not found: %1</source>
        <extracomment>%1 is a folder&apos;s path, or a path through something that is no folder.</extracomment>
        <translation>Pfad nicht gefunden: %1</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Permission denied: %1</source>
        <extracomment>%1 is a file&apos;s or folder&apos;s path.</extracomment>
        <translation>Zugriff verweigert: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the system&apos;s message, %2 a file&apos;s or folder&apos;s path.</extracomment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>glim::SearchController</name>
    <message>
        <source>File(s)</source>
        <extracomment>The input list&apos;s header while a stopped search finishes its file</extracomment>
        <translation>Datei(en)</translation>
    </message>
    <message>
        <source>No folders added.</source>
        <translation>Keine Ordner hinzugefügt.</translation>
    </message>
    <message>
        <source>Input search for what phrase</source>
        <translation>Bitte geben Sie einen Suchtext ein</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>The search button&apos;s caption while a search runs</extracomment>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Processing: %1</source>
        <translation>Verarbeitung: %1</translation>
    </message>
    <message>
        <source>Image(s)</source>
        <translation>Bild(er)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln line(s)</source>
        <extracomment>A count of metadata lines inside a longer sentence: &quot;37 lines&quot;</extracomment>
        <translation>
            <numerusform>%Ln Zeile</numerusform>
            <numerusform>%Ln Zeilen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %L1 of %Ln file(s); %2 found.</source>
        <extracomment>%L1 files of all were searched; %2 is a count of lines (&quot;3 lines&quot;)</extracomment>
        <translation>
            <numerusform>Angehalten nach %L1 von %Ln Datei; %2 gefunden.</numerusform>
            <numerusform>Angehalten nach %L1 von %Ln Dateien; %2 gefunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found in %L2 of %Ln file(s).</source>
        <extracomment>%1 is a count of lines (&quot;7 lines&quot;); they were found in %L2 of all files</extracomment>
        <translation>
            <numerusform>%1 in %L2 von %Ln Datei gefunden.</numerusform>
            <numerusform>%1 in %L2 von %Ln Dateien gefunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>File %L1 of %L2; %Ln line(s) found so far</source>
        <translation>
            <numerusform>Datei %L1 von %L2; bisher %Ln Zeile gefunden</numerusform>
            <numerusform>Datei %L1 von %L2; bisher %Ln Zeilen gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Searched with: %1.</source>
        <extracomment>%1 lists the captions of the ticked option boxes: &quot;Match case, Regex&quot;</extracomment>
        <translation>Gesucht mit: %1.</translation>
    </message>
    <message>
        <source>The phrase typed during the search was not used: %1.</source>
        <translation>Der während der Suche eingegebene Suchtext wurde nicht verwendet: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be read:</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelesen werden:</numerusform>
            <numerusform>%n Dateien konnten nicht gelesen werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>The search was stopped before this file was completely searched:</source>
        <translation>Die Suche wurde angehalten, bevor diese Datei vollständig durchsucht war:</translation>
    </message>
</context>
<context>
    <name>glim::SearchRun</name>
    <message>
        <source>it is blank</source>
        <extracomment>Completes &quot;The phrase typed during the search was not used: %1.&quot; (said of the phrase).</extracomment>
        <translation>er ist leer</translation>
    </message>
    <message>
        <source>it is not a valid list of conditions (%1 at position %2)</source>
        <extracomment>Said of the search phrase. %1 says what is wrong, %2 is a position in the phrase.</extracomment>
        <translation>er ist keine gültige Liste von Bedingungen (%1 an Position %2)</translation>
    </message>
    <message>
        <source>it is not a valid regular expression (%1 at position %2)</source>
        <translation>er ist kein gültiger regulärer Ausdruck (%1 an Position %2)</translation>
    </message>
</context>
<context>
    <name>glim::SettingsStore</name>
    <message>
        <source>The setting %1 could not be saved in %2</source>
        <translation>Die Einstellung %1 konnte nicht in %2 gespeichert werden</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, and could not be set aside: %2</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen und nicht beiseitegelegt werden: %2</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
</context>
<context>
    <name>glim::SpreadsheetExport</name>
    <message>
        <source>The workbook %1 could not be made</source>
        <extracomment>%1 is the spreadsheet file&apos;s path.</extracomment>
        <translation>Die Arbeitsmappe %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>The workbook %1 could not be written: %2</source>
        <extracomment>%1 is the spreadsheet file&apos;s path, %2 the spreadsheet library&apos;s reason (in English).</extracomment>
        <translation>Die Arbeitsmappe %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be made</source>
        <extracomment>%1 is the folder the spreadsheet files are kept in.</extracomment>
        <translation>Der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>The workbook %1 could not be made: %2</source>
        <extracomment>%1 is the spreadsheet file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Die Arbeitsmappe %1 konnte nicht angelegt werden: %2</translation>
    </message>
</context>
<context>
    <name>glim::StartArguments</name>
    <message>
        <source>unknown option %1 (put -- before a file whose name begins with -)</source>
        <translation>unbekannte Option %1 (setzen Sie -- vor eine Datei, deren Name mit - beginnt)</translation>
    </message>
    <message>
        <source>Usage: glimmerine [OPTION] [--] [FILE-OR-FOLDER...]
Finds image files by the text of their metadata.

The files named, and every file under the folders named, start in the list of files to
search.

  -h, --help     show this help and exit
      --version  show the version and exit
  --             every argument after it is a file or folder, even one that begins with -
</source>
        <extracomment>glimmerine --help; keep the options themselves (-h, --help, --version, --) as they are</extracomment>
        <translation>Aufruf: glimmerine [OPTION] [--] [FILE-OR-FOLDER...]
Findet Bilddateien anhand des Textes ihrer Metadaten.

Die genannten Dateien und jede Datei in den genannten Ordnern stehen beim Start in der
Liste der zu durchsuchenden Dateien.

  -h, --help     diese Hilfe anzeigen und beenden
      --version  die Version anzeigen und beenden
  --             jedes folgende Argument ist eine Datei oder ein Ordner, auch wenn es mit - beginnt
</translation>
    </message>
    <message>
        <source>These files were not found:</source>
        <translation>Diese Dateien wurden nicht gefunden:</translation>
    </message>
    <message numerus="yes">
        <source>and %Ln more.</source>
        <translation>
            <numerusform>und %Ln weitere.</numerusform>
            <numerusform>und %Ln weitere.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glim::TextExport</name>
    <message>
        <source>The file %1 could not be created: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Die Datei %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be saved: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Die Datei %1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Writing file: %1</source>
        <extracomment>On the progress bar; %1 is the file&apos;s name.</extracomment>
        <translation>Datei wird geschrieben: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Writing file: %1 (%2)</source>
        <extracomment>On the progress bar; %1 is the file&apos;s name, %2 the rows written so far.</extracomment>
        <translation>Datei wird geschrieben: %1 (%2)</translation>
    </message>
    <message>
        <source>Done.</source>
        <extracomment>On the progress bar, once the file is written.</extracomment>
        <translation>Fertig.</translation>
    </message>
</context>
<context>
    <name>glim::ThreadInbox</name>
    <message>
        <source>No event counter could be made: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Es konnte kein Ereigniszähler angelegt werden: %1</translation>
    </message>
</context>
<context>
    <name>glim::WaitDisplay</name>
    <message>
        <source>Please wait.. %1</source>
        <translation>Bitte warten.. %1</translation>
    </message>
</context>
<context>
    <name>glim::WindowLook</name>
    <message>
        <source>The skin %1 could not be loaded: %2</source>
        <translation>Das Design %1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The skin %1 could not be loaded: it is not a style sheet Qt can read</source>
        <translation>Das Design %1 konnte nicht geladen werden: Es ist kein Stylesheet, das Qt lesen kann</translation>
    </message>
    <message>
        <source>The pointer %1 could not be loaded</source>
        <translation>Der Mauszeiger %1 konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Invalid picture: %1</source>
        <translation>Ungültiges Bild: %1</translation>
    </message>
</context>
</TS>
