<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>glim::ClipboardExport</name>
    <message>
        <source>The results could not be placed on the clipboard.</source>
        <translation>Les résultats n’ont pas pu être placés dans le presse-papiers.</translation>
    </message>
</context>
<context>
    <name>glim::CompareLanguage</name>
    <message>
        <source>a date takes no unit</source>
        <translation>une date ne prend pas d’unité</translation>
    </message>
    <message>
        <source>the date is not valid</source>
        <translation>la date n’est pas valide</translation>
    </message>
    <message>
        <source>the number is out of range (at most %1 significant digits)</source>
        <translation>le nombre est hors limites (%1 chiffres significatifs au plus)</translation>
    </message>
    <message>
        <source>a fraction takes no unit</source>
        <translation>une fraction ne prend pas d’unité</translation>
    </message>
    <message>
        <source>a size takes no unit</source>
        <translation>une taille ne prend pas d’unité</translation>
    </message>
    <message>
        <source>unknown unit &apos;%1&apos; (the units are %2)</source>
        <extracomment>%1 is the word the user typed; %2 lists the units, which stay as they are.</extracomment>
        <translation>unité inconnue «&#xa0;%1&#xa0;» (les unités sont %2)</translation>
    </message>
    <message>
        <source>expected a number or a date after &apos;%1&apos;</source>
        <extracomment>%1 is an operator of the conditions, such as &gt;=.</extracomment>
        <translation>nombre ou date attendu après &apos;%1&apos;</translation>
    </message>
    <message>
        <source>use ~ for text, as in Make ~ Canon</source>
        <extracomment>Keep &quot;~&quot; and &quot;Make ~ Canon&quot; as they are: they are written in the conditions.</extracomment>
        <translation>utilisez ~ pour du texte, comme dans Make ~ Canon</translation>
    </message>
    <message>
        <source>expected a number or a date</source>
        <translation>nombre ou date attendu</translation>
    </message>
    <message>
        <source>a range cannot follow &apos;%1&apos;</source>
        <extracomment>%1 is an operator of the conditions, such as &gt;=; a range is written LOW..HIGH.</extracomment>
        <translation>un intervalle ne peut pas suivre &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the two ends of the range are not alike</source>
        <translation>les deux bornes de l’intervalle ne sont pas de même nature</translation>
    </message>
    <message>
        <source>the range ends before it begins</source>
        <translation>l’intervalle finit avant de commencer</translation>
    </message>
    <message>
        <source>expected a condition before &apos;|&apos;</source>
        <extracomment>Texts about the conditions: keep the operators (; | ~ &lt; = &gt;) as they are.</extracomment>
        <translation>condition attendue avant &apos;|&apos;</translation>
    </message>
    <message>
        <source>expected a condition after &apos;|&apos;</source>
        <translation>condition attendue après &apos;|&apos;</translation>
    </message>
    <message>
        <source>the quote is not closed</source>
        <translation>le guillemet n’est pas fermé</translation>
    </message>
    <message>
        <source>expected &apos;;&apos; or &apos;|&apos; after the quoted text</source>
        <translation>&apos;;&apos; ou &apos;|&apos; attendu après le texte entre guillemets</translation>
    </message>
    <message>
        <source>expected a condition after &apos;%1&apos;</source>
        <extracomment>%1 is the keyword not, as typed, which stays as it is.</extracomment>
        <translation>condition attendue après &apos;%1&apos;</translation>
    </message>
    <message>
        <source>a tag that holds &apos;%1&apos; is written in quotes</source>
        <extracomment>%1 is an operator character, such as &lt; or ~.</extracomment>
        <translation>une balise qui contient «&#xa0;%1&#xa0;» s’écrit entre guillemets</translation>
    </message>
    <message>
        <source>expected a tag after &apos;%1&apos;</source>
        <extracomment>%1 is the keyword typed (has or no), which stays as it is.</extracomment>
        <translation>balise attendue après &apos;%1&apos;</translation>
    </message>
    <message>
        <source>expected an operator after the quoted tag</source>
        <translation>opérateur attendu après la balise entre guillemets</translation>
    </message>
    <message>
        <source>expected a text after &apos;~&apos;</source>
        <translation>texte attendu après &apos;~&apos;</translation>
    </message>
    <message>
        <source>expected a condition</source>
        <translation>condition attendue</translation>
    </message>
</context>
<context>
    <name>glim::ControlTable</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation>Glissez-déposez des fichiers ici. Double-cliquez sur un élément pour le retirer. Déplacez la ligne | vers la droite, hors de la fenêtre, pour voir les noms en entier.</translation>
    </message>
    <message>
        <source>Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation>Double-cliquez sur un élément pour le retirer. Déplacez la ligne | vers la droite, hors de la fenêtre, pour voir les noms en entier.</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Compare values: ISO &gt;= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright</source>
        <extracomment>The examples after the colon are typed as they stand: keep them in English</extracomment>
        <translation>Comparer des valeurs&#xa0;: ISO &gt;= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright</translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Add Image File(s)</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ajouter des images</translation>
    </message>
    <message>
        <source>Add All Image File(s) In Folder</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ajouter les images d’un dossier</translation>
    </message>
    <message>
        <source>Clear List</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Charger les fichiers d’exemple</translation>
    </message>
    <message>
        <source>Match Option</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Options de recherche</translation>
    </message>
    <message>
        <source>Match case</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Casse</translation>
    </message>
    <message>
        <source>Whole word</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Mot entier</translation>
    </message>
    <message>
        <source>Regex</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Regex</translation>
    </message>
    <message>
        <source>All tags</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Exhaustif</translation>
    </message>
    <message>
        <source>Compare</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Search For This Text Within Metadata</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Rechercher ce texte dans les métadonnées</translation>
    </message>
    <message>
        <source>Start Finding</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation>Lancer la recherche</translation>
    </message>
    <message>
        <source>Open Selected File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ouvrir le fichier sélectionné</translation>
    </message>
    <message>
        <source>Open All Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Ouvrir tous les fichiers</translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Enregistrer en fichier texte</translation>
    </message>
    <message>
        <source>Save Results As Excel File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Enregistrer en fichier Excel</translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Vider les résultats</translation>
    </message>
    <message>
        <source>Remove Results Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Retirer les résultats contenant X</translation>
    </message>
    <message>
        <source>Remove Results Not Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation>Retirer les résultats sans X</translation>
    </message>
</context>
<context>
    <name>glim::ErrorTrap</name>
    <message>
        <source>Unknown error</source>
        <extracomment>The description of a failure that says nothing of itself, in the error box.</extracomment>
        <translation>Erreur inconnue</translation>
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
        <translation>Utilisation&#xa0;: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER...
              glimmerine-find --tags [options] [--] FILE-OR-FOLDER...
Recherche PHRASE dans les métadonnées de chaque fichier (lues par ExifTool) et
affiche chaque ligne de métadonnées dont la valeur la contient. Un dossier vaut
pour tous les fichiers qu’il contient et ceux de ses sous-dossiers, dossier par
dossier. Avec --tags, affiche plutôt chaque nom de balise présent dans les
fichiers et le nombre de fichiers qui la portent, de la plus fréquente à la
moins fréquente&#xa0;: les noms auxquels un TAG de --compare ou un GLOB de --tag
sont comparés.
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
        <translation>Options&#xa0;:
  -c, --match-case        respecter la casse (par défaut&#xa0;: l’ignorer)
  --word                  mots entiers seulement
  --regex                 PHRASE est une expression régulière compatible Perl
  --compare               PHRASE est une liste de conditions jointes par «&#xa0;;&#xa0;»
                          (toutes doivent être vraies) et «&#xa0;|&#xa0;» (l’une ou
                          l’autre, plus prioritaire). Une condition s’écrit
                          TAG OP VALUE, TAG LOW..HIGH, TAG ~ TEXT,
                          TAG = &quot;TEXT&quot;, TAG&#xa0;!= &quot;TEXT&quot;, has TAG, no TAG ou
                          not CONDITION&#xa0;; OP est l’un de &lt; &lt;= &gt; &gt;= =&#xa0;!=,
                          TAG un motif comme pour --tag (entre guillemets
                          s’il contient un opérateur) ou rien, VALUE un
                          nombre, une fraction, une taille (2 MB) ou une date
                          (2019-06, 2019-06-17 14:30), par exemple
                          &quot;Make ~ Canon | Make ~ Nikon; ISO &gt;= 800; no
                          Copyright&quot;. Pas avec -c, --word ni --regex
  --all-tags              toutes les balises avec leur groupe, y compris les
                          doublons et les balises inconnues
  --tag GLOB              seulement les lignes dont la balise correspond à GLOB
                          (*&#xa0;? [...], sans tenir compte de la casse)
  --tags                  lister les noms de balises des fichiers (avec
                          --all-tags, avec leur groupe&#xa0;; avec --tag, ceux qui
                          lui correspondent) et le nombre de fichiers qui
                          portent chacune, au lieu de rechercher
  --format FORMAT         aligned (par défaut), tsv, jsonl ou csv
  --ext EXT               dans les dossiers, seulement les fichiers finissant
                          par .EXT (* pour tous)
  --timeout SECONDS       abandonner un fichier qu’ExifTool met plus longtemps à
                          lire&#xa0;: de 0.001 à 86400 (60 par défaut), ou 0 pour
                          aucune limite
  -q, --quiet             pas de progression sur la sortie d’erreur
  --no-cache              ni utiliser ni remplir le cache des métadonnées
  --clear-cache           vider le cache des métadonnées et quitter
  --                      fin des options (si la phrase commence par «&#xa0;-&#xa0;»)
  -h, --help              afficher cette aide
  -v, --version           afficher la version
</translation>
    </message>
    <message>
        <source>On a terminal, control characters and bytes that are not UTF-8 are shown as \xNN.
Exit status: 0 when a line matched, 1 when none did, 2 when a file could not be read
or another error happened (matches are still printed).
ExifTool is taken from GLIMMERINE_EXIFTOOL when set, otherwise from PATH.
</source>
        <extracomment>glimmerine-find --help, last part. Keep the byte escape (a backslash, x, NN), GLIMMERINE_EXIFTOOL and PATH as they are; keep lines under 80 characters.</extracomment>
        <translation>Sur un terminal, les caractères de contrôle et les octets qui ne sont pas de
l’UTF-8 sont affichés sous la forme \xNN.
Code de sortie&#xa0;: 0 si une ligne correspond, 1 si aucune, 2 si un fichier n’a pas
pu être lu ou si une autre erreur s’est produite (les correspondances sont
affichées malgré tout).
ExifTool est pris dans GLIMMERINE_EXIFTOOL s’il est défini, sinon dans PATH.
</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot; (aligned, tsv, jsonl or csv)</source>
        <extracomment>The format names are keywords of the command line: keep them as they are.</extracomment>
        <translation>format inconnu «&#xa0;%1&#xa0;» (aligned, tsv, jsonl ou csv)</translation>
    </message>
    <message>
        <source>--timeout takes a number of seconds from 0.001 to 86400, or 0 for no limit (&quot;%1&quot; is neither)</source>
        <translation>--timeout attend un nombre de secondes de 0.001 à 86400, ou 0 pour aucune limite («&#xa0;%1&#xa0;» n’est ni l’un ni l’autre)</translation>
    </message>
    <message>
        <source>--compare does not go with --regex, --word or -c (see --help)</source>
        <translation>--compare ne va pas avec --regex, --word ou -c (voir --help)</translation>
    </message>
    <message>
        <source>give at least one file (see --help)</source>
        <translation>indiquez au moins un fichier (voir --help)</translation>
    </message>
    <message>
        <source>give a phrase and at least one file (see --help)</source>
        <translation>indiquez un texte et au moins un fichier (voir --help)</translation>
    </message>
    <message>
        <source>the phrase is blank</source>
        <translation>le texte est vide</translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <extracomment>%1 is Qt&apos;s own message about the command line, such as &quot;Unknown option &apos;x&apos;.&quot;</extracomment>
        <translation>%1 (voir --help)</translation>
    </message>
</context>
<context>
    <name>glim::FindCommand</name>
    <message>
        <source>the cache could not be emptied: %1</source>
        <translation>le cache n’a pas pu être vidé&#xa0;: %1</translation>
    </message>
    <message>
        <source>the cache cannot be opened: %1</source>
        <translation>le cache ne peut pas être ouvert&#xa0;: %1</translation>
    </message>
    <message>
        <source>the cache cannot be opened: %1; nor could its files be removed: %2</source>
        <translation>le cache ne peut pas être ouvert&#xa0;: %1&#xa0;; ses fichiers n’ont pas pu être supprimés non plus&#xa0;: %2</translation>
    </message>
    <message>
        <source>searching without the cache: %1</source>
        <translation>recherche sans le cache&#xa0;: %1</translation>
    </message>
    <message>
        <source>Processing: %1 (%2/%3)</source>
        <extracomment>Progress on standard error: %1 is the file&apos;s name, %2 of %3 files so far.</extracomment>
        <translation>Traitement&#xa0;: %1 (%2/%3)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 why it could not be read.</extracomment>
        <translation>impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cache: %1</source>
        <extracomment>%1 is a message about the metadata cache.</extracomment>
        <translation>cache&#xa0;: %1</translation>
    </message>
    <message>
        <source>ExifTool does not work in its -stay_open mode: no reader could be started</source>
        <extracomment>-stay_open is ExifTool&apos;s option: keep it as it is.</extracomment>
        <translation>ExifTool ne fonctionne pas dans son mode -stay_open&#xa0;: aucun lecteur n’a pu être lancé</translation>
    </message>
    <message>
        <source>%1 (named by GLIMMERINE_EXIFTOOL)</source>
        <extracomment>%1 is the path of the ExifTool program that the variable GLIMMERINE_EXIFTOOL names.</extracomment>
        <translation>%1 (désigné par GLIMMERINE_EXIFTOOL)</translation>
    </message>
    <message>
        <source>ExifTool at %1 started but did not answer within %2 s: something it reads as it starts, such as its configuration file ~/.ExifTool_config, may be keeping it waiting.</source>
        <extracomment>%1 is ExifTool&apos;s path, %2 a number of seconds.</extracomment>
        <translation>ExifTool (%1) a démarré mais n’a pas répondu dans les %2 s&#xa0;: un fichier qu’il lit au démarrage, comme son fichier de configuration ~/.ExifTool_config, le fait peut-être attendre.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started. Install it (Debian and Ubuntu package: libimage-exiftool-perl) and try again.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé. Installez-le (paquet Debian et Ubuntu&#xa0;: libimage-exiftool-perl) puis réessayez.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started: GLIMMERINE_EXIFTOOL names &quot;%1&quot;, which is not on PATH.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé&#xa0;: GLIMMERINE_EXIFTOOL désigne «&#xa0;%1&#xa0;», qui n’est pas dans PATH.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: there is no such file.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé depuis %1&#xa0;: ce fichier n’existe pas.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: it is a folder.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé depuis %1&#xa0;: c’est un dossier.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1: it is not executable.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé depuis %1&#xa0;: ce fichier n’est pas exécutable.</translation>
    </message>
    <message>
        <source>ExifTool could not be found or started at %1.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé depuis %1.</translation>
    </message>
</context>
<context>
    <name>glim::InputListActions</name>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Ajouter des fichiers - Ctrl et Maj pour en sélectionner plusieurs</translation>
    </message>
    <message>
        <source>Image Files</source>
        <extracomment>The description of the pictures the file dialog offers</extracomment>
        <translation>Fichiers image</translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <translation>Vous avez sélectionné trop de fichiers à ajouter.<byte value="xd"/><byte value="xd"/>Essayez plutôt le bouton «&#xa0;Ajouter les images d’un dossier&#xa0;».</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Saisissez l’extension des fichiers à charger&#xa0;:<byte value="xd"/><byte value="xd"/>(* pour tous les fichiers, txt pour tous les fichiers txt, doc pour tous les fichiers doc, etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Veuillez choisir un dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Voulez-vous que ce logiciel ouvre le dossier où sont stockés ces fichiers d’exemple (pour les voir avant de travailler dessus)&#xa0;?</translation>
    </message>
</context>
<context>
    <name>glim::Main</name>
    <message>
        <source>not found: %1</source>
        <translation>introuvable&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>glim::MainWindow</name>
    <message>
        <source>Metadata is information stored in almost any type of file. It can include your name, your company or organization&apos;s name, the name of your computer, the name of the network server or drive where you saved the file, personalized comments and the names and times of previous document authors, revisions, or versions.<byte value="xd"/><byte value="xd"/>Metadata for files can be viewed by right-clicking the file in your file manager and clicking &apos;Properties&apos;.<byte value="xd"/><byte value="xd"/>Sometimes this software cannot search long numeric values. For example, when searching the Altitude metadata of an image, 352.676 will succeed but 352.6765140 will fail. Therefore, please try reducing your length/precision if you are not getting the results you want.<byte value="xd"/>
<byte value="xd"/>
Questions? Please contact Team Tarnwick at %1</source>
        <translation>Les métadonnées sont des informations enregistrées dans presque tous les types de fichiers. Elles peuvent contenir votre nom, celui de votre entreprise ou organisation, le nom de votre ordinateur, celui du serveur réseau ou du disque où vous avez enregistré le fichier, des commentaires personnels ainsi que les noms et dates des auteurs, révisions ou versions précédentes du document.<byte value="xd"/><byte value="xd"/>Pour voir les métadonnées d’un fichier, faites un clic droit sur le fichier dans votre gestionnaire de fichiers et choisissez «&#xa0;Propriétés&#xa0;».<byte value="xd"/><byte value="xd"/>Ce logiciel ne parvient pas toujours à rechercher les longues valeurs numériques. Par exemple, dans la métadonnée Altitude d’une image, 352.676 sera trouvé mais pas 352.6765140. Essayez donc de réduire la longueur ou la précision si vous n’obtenez pas les résultats attendus.<byte value="xd"/>
<byte value="xd"/>
Des questions&#xa0;? Contactez l’équipe Tarnwick à l’adresse %1</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, so Glimmerine starts with its default settings. The damaged file was kept as %2.</source>
        <translation>Le fichier de paramètres %1 n’a pas pu être lu&#xa0;: Glimmerine démarre donc avec ses paramètres par défaut. Le fichier endommagé a été conservé sous le nom %2.</translation>
    </message>
    <message>
        <source>Files to search</source>
        <translation>Fichiers où rechercher</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Tick rows to copy, open or save them; Space ticks the selected rows.</source>
        <translation>Cochez des lignes pour les copier, les ouvrir ou les enregistrer&#xa0;; Espace coche les lignes sélectionnées.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>No program to open files was found on this desktop (install xdg-utils).</source>
        <translation>Aucun programme pour ouvrir les fichiers n’a été trouvé sur ce bureau (installez xdg-utils).</translation>
    </message>
    <message>
        <source>Image(s)</source>
        <extracomment>The input list&apos;s header</extracomment>
        <translation>Image(s)</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Valeur de propriété non valide</translation>
    </message>
</context>
<context>
    <name>glim::MatchRule</name>
    <message numerus="yes">
        <source>The pattern was too complex for %n value(s); they were not searched.</source>
        <extracomment>%n values whose matching took the regular expression engine too long.</extracomment>
        <translation>
            <numerusform>Le motif était trop complexe pour %n valeur&#xa0;; elle n’a pas été examinée.</numerusform>
            <numerusform>Le motif était trop complexe pour %n valeurs&#xa0;; elles n’ont pas été examinées.</numerusform>
        </translation>
    </message>
    <message>
        <source>No line&apos;s tag matched &apos;%1&apos;.</source>
        <extracomment>%1 is the tag pattern the user gave, such as Date*.</extracomment>
        <translation>Aucune balise ne correspond à «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Compare values: %1 at position %2: %3.</source>
        <extracomment>&quot;Compare values&quot; names the check box of that caption. %1 says what is wrong, %2 is a position in the phrase (counted from 1), %3 a hint at how to write it.</extracomment>
        <translation>Comparaison des valeurs&#xa0;: %1 à la position %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Compare values: %1 at position %2.</source>
        <extracomment>&quot;Compare values&quot; names the check box of that caption. %1 says what is wrong, %2 is a position in the phrase (counted from 1).</extracomment>
        <translation>Comparaison des valeurs&#xa0;: %1 à la position %2.</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 at position %2.</source>
        <extracomment>%1 is the regular expression engine&apos;s own message, %2 a position in the phrase.</extracomment>
        <translation>L’expression régulière n’est pas valide&#xa0;: %1 à la position %2.</translation>
    </message>
</context>
<context>
    <name>glim::MetadataCache</name>
    <message>
        <source>%1; it was moved aside and is not used in this run</source>
        <extracomment>%1 says what went wrong with the metadata cache; &quot;it&quot; is the cache.</extracomment>
        <translation>%1&#xa0;; il a été mis de côté et n’est pas utilisé pendant cette exécution</translation>
    </message>
    <message>
        <source>%1; nothing more is written in this run</source>
        <extracomment>%1 says what went wrong with the metadata cache.</extracomment>
        <translation>%1&#xa0;; plus rien n’y est écrit pendant cette exécution</translation>
    </message>
    <message>
        <source>metadata cache not read: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées non lu&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache: values shared by several entries were damaged; their files are read again (%1)</source>
        <extracomment>%1 is the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées&#xa0;: des valeurs partagées par plusieurs entrées étaient endommagées&#xa0;; leurs fichiers sont relus (%1)</translation>
    </message>
    <message>
        <source>metadata cache not used: no folder for it</source>
        <translation>cache des métadonnées inutilisé&#xa0;: aucun dossier pour lui</translation>
    </message>
    <message>
        <source>metadata cache not used: %1</source>
        <extracomment>%1 says why, such as &quot;other users can write to /home/x, which holds the cache folder&quot;.</extracomment>
        <translation>cache des métadonnées inutilisé&#xa0;: %1</translation>
    </message>
    <message>
        <source>metadata cache not used: less than %1 would be left free on the disk that holds %2</source>
        <extracomment>%1 is a size such as 64 MB, %2 the cache&apos;s folder.</extracomment>
        <translation>cache des métadonnées inutilisé&#xa0;: il resterait moins de %1 libres sur le disque qui contient %2</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>%1; it was moved aside, untouched, and a cache made anew</source>
        <extracomment>%1 says what was wrong with the file of the metadata cache; &quot;it&quot; is that file.</extracomment>
        <translation>%1&#xa0;; il a été mis de côté, intact, et un nouveau cache a été créé</translation>
    </message>
    <message>
        <source>%1; it was damaged, moved aside and made anew</source>
        <extracomment>%1 says what was wrong with the file of the metadata cache; &quot;it&quot; is that file.</extracomment>
        <translation>%1&#xa0;; il était endommagé, a été mis de côté et recréé</translation>
    </message>
    <message>
        <source>not a metadata cache of Glimmerine</source>
        <translation>ce n’est pas un cache de métadonnées de Glimmerine</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is a path, %2 the system&apos;s message, such as &quot;Permission denied&quot;.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <extracomment>Said of what stands where a file of the metadata cache should be: &quot;%1 was %2&quot;.</extracomment>
        <translation>un lien symbolique</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>autre chose qu’un fichier ordinaire</translation>
    </message>
    <message>
        <source>another user&apos;s file</source>
        <translation>le fichier d’un autre utilisateur</translation>
    </message>
    <message>
        <source>other users can write to %1, which holds the cache folder</source>
        <translation>d’autres utilisateurs peuvent écrire dans %1, qui contient le dossier du cache</translation>
    </message>
    <message>
        <source>%1 is a symbolic link made by another user</source>
        <translation>%1 est un lien symbolique créé par un autre utilisateur</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>%1 is open to other users and cannot be closed: %2</source>
        <extracomment>%1 is the cache&apos;s folder, %2 the system&apos;s message.</extracomment>
        <translation>%1 est ouvert aux autres utilisateurs et ne peut pas leur être fermé&#xa0;: %2</translation>
    </message>
    <message>
        <source>metadata cache: %1 was %2; it was moved aside and made anew</source>
        <extracomment>%1 is a file&apos;s path, %2 what it was, such as &quot;a symbolic link&quot;.</extracomment>
        <translation>cache des métadonnées&#xa0;: %1 était %2&#xa0;; il a été mis de côté et recréé</translation>
    </message>
    <message>
        <source>metadata cache not used: %1 is %2 and cannot be moved aside</source>
        <extracomment>%1 is a file&apos;s path, %2 what it is, such as &quot;a symbolic link&quot;.</extracomment>
        <translation>cache des métadonnées inutilisé&#xa0;: %1 est %2 et ne peut pas être mis de côté</translation>
    </message>
    <message>
        <source>metadata cache not used: %1: %2</source>
        <extracomment>%1 is the cache&apos;s path, %2 the system&apos;s message.</extracomment>
        <translation>cache des métadonnées inutilisé&#xa0;: %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <extracomment>A size in megabytes (10^6 bytes), such as 64 MB.</extracomment>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>metadata cache: an entry failed its check and was dropped (%1)</source>
        <extracomment>%1 is the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées&#xa0;: une entrée n’a pas passé sa vérification et a été supprimée (%1)</translation>
    </message>
    <message>
        <source>metadata cache not written: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées non écrit&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache not written: less than %1 would be left free on its disk (%2); nothing more is written in this run</source>
        <extracomment>%1 is a size such as 64 MB, %2 the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées non écrit&#xa0;: il resterait moins de %1 libres sur son disque (%2)&#xa0;; plus rien n’y est écrit pendant cette exécution</translation>
    </message>
    <message>
        <source>metadata cache not pruned: %1 (%2)</source>
        <extracomment>Old entries of the metadata cache could not be removed. %1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>anciennes entrées du cache des métadonnées non retirées&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>metadata cache not cleared: %1 (%2)</source>
        <extracomment>%1 is SQLite&apos;s own message, %2 the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées non vidé&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>the disk had no room to empty it</source>
        <extracomment>Why the metadata cache&apos;s files were removed; &quot;it&quot; is the cache.</extracomment>
        <translation>le disque manquait de place pour le vider</translation>
    </message>
    <message>
        <source>its log could not be written into the database for want of room</source>
        <extracomment>Why the metadata cache&apos;s files were removed; &quot;its&quot; is the cache&apos;s.</extracomment>
        <translation>son journal n’a pas pu être écrit dans la base faute de place</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2), so its files were removed to give their room back</source>
        <extracomment>%1 says why the metadata cache&apos;s files were removed, %2 is the cache&apos;s path.</extracomment>
        <translation>cache des métadonnées&#xa0;: %1 (%2), ses fichiers ont donc été supprimés pour libérer leur place</translation>
    </message>
    <message>
        <source>metadata cache: %1 (%2), nor could its files be removed: %3</source>
        <extracomment>%1 says why the metadata cache&apos;s files were to be removed, %2 is the cache&apos;s path, %3 the system&apos;s reason they could not be.</extracomment>
        <translation>cache des métadonnées&#xa0;: %1 (%2), et ses fichiers n’ont pas pu être supprimés&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1; %2, so its files were removed to give their room back</source>
        <extracomment>%1 is what was said of the metadata cache before, %2 why its files were removed.</extracomment>
        <translation>%1&#xa0;; %2, ses fichiers ont donc été supprimés pour libérer leur place</translation>
    </message>
    <message>
        <source>%1; %2, nor could its files be removed: %3</source>
        <extracomment>%1 is what was said of the metadata cache before, %2 why its files were to be removed, %3 the system&apos;s reason they could not be.</extracomment>
        <translation>%1&#xa0;; %2, et ses fichiers n’ont pas pu être supprimés&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>glim::MetadataDump</name>
    <message>
        <source>ExifTool could not be found or started.</source>
        <translation>ExifTool est introuvable ou n’a pas pu être lancé.</translation>
    </message>
    <message>
        <source>Install it (Debian and Ubuntu package: libimage-exiftool-perl) and try again.</source>
        <translation>Installez-le (paquet Debian et Ubuntu&#xa0;: libimage-exiftool-perl) puis réessayez.</translation>
    </message>
    <message>
        <source>ExifTool started but did not answer within %1 s.</source>
        <extracomment>%1 is a number of seconds.</extracomment>
        <translation>ExifTool a démarré mais n’a pas répondu dans les %1 s.</translation>
    </message>
    <message>
        <source>Something it reads as it starts, such as its configuration file ~/.ExifTool_config, may be keeping it waiting.</source>
        <extracomment>Keep ~/.ExifTool_config as it is: it is the file&apos;s name.</extracomment>
        <translation>Un fichier qu’il lit au démarrage, comme son fichier de configuration ~/.ExifTool_config, le fait peut-être attendre.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>error reading the file</source>
        <translation>erreur de lecture du fichier</translation>
    </message>
    <message>
        <source>too large to read: its report runs past %1</source>
        <extracomment>Why a file was not read; %1 is a size such as 64 MB.</extracomment>
        <translation>trop gros pour être lu&#xa0;: son rapport dépasse %1</translation>
    </message>
    <message>
        <source>The working folder could not be made: %1</source>
        <translation>Le dossier de travail n’a pas pu être créé&#xa0;: %1</translation>
    </message>
    <message>
        <source>not read within %1 s</source>
        <extracomment>Why a file was not read; %1 is a number of seconds.</extracomment>
        <translation>non lu dans le délai de %1 s</translation>
    </message>
    <message>
        <source>the report could not be written completely</source>
        <translation>le rapport n’a pas pu être écrit entièrement</translation>
    </message>
    <message>
        <source>ExifTool gave no report</source>
        <translation>ExifTool n’a rendu aucun rapport</translation>
    </message>
</context>
<context>
    <name>glim::OneShotReader</name>
    <message>
        <source>no working folder in %1: %2</source>
        <extracomment>Why a file was not read: %1 is the temporary folder, %2 the system&apos;s reason.</extracomment>
        <translation>aucun dossier de travail dans %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>glim::ProgressDisplay</name>
    <message>
        <source>Progress Bar</source>
        <extracomment>The progress bar&apos;s text while nothing is going on.</extracomment>
        <translation>Barre de progression</translation>
    </message>
</context>
<context>
    <name>glim::QtDesktopServices</name>
    <message>
        <source>The workbook %1 could not be opened.</source>
        <translation>Le classeur %1 n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>No application to open %1 was found.</source>
        <translation>Aucune application pour ouvrir %1 n’a été trouvée.</translation>
    </message>
    <message>
        <source>%1 could not be started to open %2.</source>
        <translation>%1 n’a pas pu être lancé pour ouvrir %2.</translation>
    </message>
</context>
<context>
    <name>glim::ReaderPool</name>
    <message>
        <source>not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>not read within %1 s</source>
        <extracomment>Why a file was not read; %1 is a number of seconds.</extracomment>
        <translation>non lu dans le délai de %1 s</translation>
    </message>
    <message>
        <source>ExifTool could not read it</source>
        <translation>ExifTool n’a pas pu le lire</translation>
    </message>
</context>
<context>
    <name>glim::ResultsActions</name>
    <message>
        <source>Search These Files Only</source>
        <translation>Rechercher dans ces fichiers seulement</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Ouvrir le dossier contenant</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Remove entries containing: </source>
        <translation>Retirer les entrées contenant&#xa0;: </translation>
    </message>
    <message>
        <source>Remove entries not containing: </source>
        <translation>Retirer les entrées ne contenant pas&#xa0;: </translation>
    </message>
    <message>
        <source>Text Files</source>
        <translation>Fichiers texte</translation>
    </message>
    <message>
        <source>CSV Files</source>
        <translation>Fichiers CSV</translation>
    </message>
    <message>
        <source>JSON Lines</source>
        <translation>JSON Lines</translation>
    </message>
    <message>
        <source>The file %1 could not be created: %2</source>
        <translation>Le fichier %1 n’a pas pu être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>Le fichier %1 n’a pas pu être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <translation>Voulez-vous vraiment remplacer %1&#xa0;?</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation>Les résultats ont été copiés dans le presse-papiers.<byte value="xd"/><byte value="xd"/>Cliquez dans une zone de texte où vous écrivez habituellement et appuyez sur Ctrl+V pour coller le contenu du presse-papiers.</translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this software without error.</source>
        <translation>Excel n’est pas installé sur cet ordinateur. Il doit être installé pour utiliser ce logiciel sans erreur.</translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this feature.</source>
        <translation>Excel n’est pas installé sur cet ordinateur. Il doit être installé pour utiliser cette fonction.</translation>
    </message>
    <message>
        <source>A spreadsheet holds at most %L1 rows of results: the first %L1 of %L2 were exported.</source>
        <translation>Une feuille de calcul contient au plus %L1 lignes de résultats&#xa0;: les %L1 premières sur %L2 ont été exportées.</translation>
    </message>
    <message>
        <source>Some values were longer than a spreadsheet cell holds (32,767 characters) and were cut.</source>
        <translation>Certaines valeurs dépassaient la taille d’une cellule de feuille de calcul (32&#x202f;767 caractères) et ont été tronquées.</translation>
    </message>
    <message>
        <source>No files selected in list.</source>
        <translation>Aucun fichier sélectionné dans la liste.</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Variable objet ou variable de bloc With non définie</translation>
    </message>
    <message>
        <source>Can not open this file. It does not exist.</source>
        <translation>Impossible d’ouvrir ce fichier&#xa0;: il n’existe pas.</translation>
    </message>
    <message>
        <source>No file selected in Results list.</source>
        <translation>Aucun fichier sélectionné dans la liste des résultats.</translation>
    </message>
    <message>
        <source>Can not open this folder. It does not exist.</source>
        <translation>Impossible d’ouvrir ce dossier&#xa0;: il n’existe pas.</translation>
    </message>
    <message>
        <source>The path could not be placed on the clipboard.</source>
        <translation>Le chemin n’a pas pu être placé dans le presse-papiers.</translation>
    </message>
</context>
<context>
    <name>glim::ResultsList</name>
    <message>
        <source>Image</source>
        <extracomment>The results list&apos;s column of the files&apos; paths</extracomment>
        <translation>Image</translation>
    </message>
    <message>
        <source>Metadata Tag</source>
        <translation>Balise</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
</context>
<context>
    <name>glim::RuntimeError</name>
    <message>
        <source>Path not found: %1</source>
        <extracomment>%1 is a folder&apos;s path, or a path through something that is no folder.</extracomment>
        <translation>Chemin d’accès introuvable&#xa0;: %1</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Fichier introuvable&#xa0;: %1</translation>
    </message>
    <message>
        <source>Permission denied: %1</source>
        <extracomment>%1 is a file&apos;s or folder&apos;s path.</extracomment>
        <translation>Permission refusée&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the system&apos;s message, %2 a file&apos;s or folder&apos;s path.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>glim::SearchController</name>
    <message>
        <source>File(s)</source>
        <extracomment>The input list&apos;s header while a stopped search finishes its file</extracomment>
        <translation>Fichier(s)</translation>
    </message>
    <message>
        <source>No folders added.</source>
        <translation>Aucun dossier ajouté.</translation>
    </message>
    <message>
        <source>Input search for what phrase</source>
        <translation>Saisissez le texte à rechercher</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>The search button&apos;s caption while a search runs</extracomment>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Processing: %1</source>
        <translation>Traitement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Image(s)</source>
        <translation>Image(s)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln line(s)</source>
        <extracomment>A count of metadata lines inside a longer sentence: &quot;37 lines&quot;</extracomment>
        <translation>
            <numerusform>%Ln ligne trouvée</numerusform>
            <numerusform>%Ln lignes trouvées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %L1 of %Ln file(s); %2 found.</source>
        <extracomment>%L1 files of all were searched; %2 is a count of lines (&quot;3 lines&quot;)</extracomment>
        <translation>
            <numerusform>Arrêt après %L1 fichier sur %Ln&#xa0;; %2.</numerusform>
            <numerusform>Arrêt après %L1 des %Ln fichiers&#xa0;; %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found in %L2 of %Ln file(s).</source>
        <extracomment>%1 is a count of lines (&quot;7 lines&quot;); they were found in %L2 of all files</extracomment>
        <translation>
            <numerusform>%1 dans %L2 fichier sur %Ln.</numerusform>
            <numerusform>%1 dans %L2 des %Ln fichiers.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>File %L1 of %L2; %Ln line(s) found so far</source>
        <translation>
            <numerusform>Fichier %L1 sur %L2&#xa0;; %Ln ligne trouvée jusqu’ici</numerusform>
            <numerusform>Fichier %L1 sur %L2&#xa0;; %Ln lignes trouvées jusqu’ici</numerusform>
        </translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>Searched with: %1.</source>
        <extracomment>%1 lists the captions of the ticked option boxes: &quot;Match case, Regex&quot;</extracomment>
        <translation>Recherche faite avec&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The phrase typed during the search was not used: %1.</source>
        <translation>Le texte saisi pendant la recherche n’a pas été utilisé&#xa0;: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be read:</source>
        <translation>
            <numerusform>%n fichier n’a pas pu être lu&#xa0;:</numerusform>
            <numerusform>%n fichiers n’ont pas pu être lus&#xa0;:</numerusform>
        </translation>
    </message>
    <message>
        <source>The search was stopped before this file was completely searched:</source>
        <translation>La recherche a été arrêtée avant d’avoir entièrement parcouru ce fichier&#xa0;:</translation>
    </message>
</context>
<context>
    <name>glim::SearchRun</name>
    <message>
        <source>it is blank</source>
        <extracomment>Completes &quot;The phrase typed during the search was not used: %1.&quot; (said of the phrase).</extracomment>
        <translation>il est vide</translation>
    </message>
    <message>
        <source>it is not a valid list of conditions (%1 at position %2)</source>
        <extracomment>Said of the search phrase. %1 says what is wrong, %2 is a position in the phrase.</extracomment>
        <translation>ce n’est pas une liste de conditions valide (%1 à la position %2)</translation>
    </message>
    <message>
        <source>it is not a valid regular expression (%1 at position %2)</source>
        <translation>ce n’est pas une expression régulière valide (%1 à la position %2)</translation>
    </message>
</context>
<context>
    <name>glim::SettingsStore</name>
    <message>
        <source>The setting %1 could not be saved in %2</source>
        <translation>Le paramètre %1 n’a pas pu être enregistré dans %2</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read</source>
        <translation>Le fichier de paramètres %1 n’a pas pu être lu</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, and could not be set aside: %2</source>
        <translation>Le fichier de paramètres %1 n’a pas pu être lu ni mis de côté&#xa0;: %2</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Incompatibilité de type</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Dépassement de capacité</translation>
    </message>
</context>
<context>
    <name>glim::SpreadsheetExport</name>
    <message>
        <source>The workbook %1 could not be made</source>
        <extracomment>%1 is the spreadsheet file&apos;s path.</extracomment>
        <translation>Le classeur %1 n’a pas pu être créé</translation>
    </message>
    <message>
        <source>The workbook %1 could not be written: %2</source>
        <extracomment>%1 is the spreadsheet file&apos;s path, %2 the spreadsheet library&apos;s reason (in English).</extracomment>
        <translation>Le classeur %1 n’a pas pu être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be made</source>
        <extracomment>%1 is the folder the spreadsheet files are kept in.</extracomment>
        <translation>Le dossier %1 n’a pas pu être créé</translation>
    </message>
    <message>
        <source>The workbook %1 could not be made: %2</source>
        <extracomment>%1 is the spreadsheet file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Le classeur %1 n’a pas pu être créé&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>glim::StartArguments</name>
    <message>
        <source>unknown option %1 (put -- before a file whose name begins with -)</source>
        <translation>option inconnue %1 (mettez -- avant un fichier dont le nom commence par -)</translation>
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
        <translation>Utilisation&#xa0;: glimmerine [OPTION] [--] [FILE-OR-FOLDER...]
Trouve des fichiers image d’après le texte de leurs métadonnées.

Les fichiers nommés, et tous les fichiers des dossiers nommés, figurent au départ dans
la liste des fichiers à parcourir.

  -h, --help     afficher cette aide et quitter
      --version  afficher la version et quitter
  --             tout argument qui suit est un fichier ou un dossier, même s’il
                 commence par -
</translation>
    </message>
    <message>
        <source>These files were not found:</source>
        <translation>Ces fichiers sont introuvables&#xa0;:</translation>
    </message>
    <message numerus="yes">
        <source>and %Ln more.</source>
        <translation>
            <numerusform>et %Ln autre.</numerusform>
            <numerusform>et %Ln autres.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glim::TextExport</name>
    <message>
        <source>The file %1 could not be created: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Le fichier %1 n’a pas pu être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be saved: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Le fichier %1 n’a pas pu être enregistré&#xa0;: %2</translation>
    </message>
    <message>
        <source>Writing file: %1</source>
        <extracomment>On the progress bar; %1 is the file&apos;s name.</extracomment>
        <translation>Écriture du fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>Le fichier %1 n’a pas pu être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>Writing file: %1 (%2)</source>
        <extracomment>On the progress bar; %1 is the file&apos;s name, %2 the rows written so far.</extracomment>
        <translation>Écriture du fichier&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>Done.</source>
        <extracomment>On the progress bar, once the file is written.</extracomment>
        <translation>Terminé.</translation>
    </message>
</context>
<context>
    <name>glim::ThreadInbox</name>
    <message>
        <source>No event counter could be made: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Aucun compteur d’événements n’a pu être créé&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>glim::WaitDisplay</name>
    <message>
        <source>Please wait.. %1</source>
        <translation>Veuillez patienter… %1</translation>
    </message>
</context>
<context>
    <name>glim::WindowLook</name>
    <message>
        <source>The skin %1 could not be loaded: %2</source>
        <translation>L’habillage %1 n’a pas pu être chargé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The skin %1 could not be loaded: it is not a style sheet Qt can read</source>
        <translation>L’habillage %1 n’a pas pu être chargé&#xa0;: ce n’est pas une feuille de style que Qt sait lire</translation>
    </message>
    <message>
        <source>The pointer %1 could not be loaded</source>
        <translation>Le pointeur %1 n’a pas pu être chargé</translation>
    </message>
    <message>
        <source>Invalid picture: %1</source>
        <translation>Image non valide&#xa0;: %1</translation>
    </message>
</context>
</TS>
