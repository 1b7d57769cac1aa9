<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>glim::ControlTable</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare values: ISO &gt;= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright</source>
        <extracomment>The examples after the colon are typed as they stand: keep them in English</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Image File(s)</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add All Image File(s) In Folder</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear List</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match Option</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match case</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole word</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regex</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All tags</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <extracomment>Check box caption; the control is 96 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search For This Text Within Metadata</source>
        <extracomment>Frame title; the control is 520 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Finding</source>
        <extracomment>Button caption; the control is 520 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Selected File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open All Files</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Results As Excel File</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Results</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Results Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Results Not Containing X</source>
        <extracomment>Button caption; the control is 256 pixels wide: keep it within that</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::InputListActions</name>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Files</source>
        <extracomment>The description of the pictures the file dialog offers</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::Main</name>
    <message>
        <source>not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::MainWindow</name>
    <message>
        <source>Metadata is information stored in almost any type of file. It can include your name, your company or organization&apos;s name, the name of your computer, the name of the network server or drive where you saved the file, personalized comments and the names and times of previous document authors, revisions, or versions.<byte value="xd"/><byte value="xd"/>Metadata for files can be viewed by right-clicking the file in your file manager and clicking &apos;Properties&apos;.<byte value="xd"/><byte value="xd"/>Sometimes this software cannot search long numeric values. For example, when searching the Altitude metadata of an image, 352.676 will succeed but 352.6765140 will fail. Therefore, please try reducing your length/precision if you are not getting the results you want.<byte value="xd"/>
<byte value="xd"/>
Questions? Please contact Team Tarnwick at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, so Glimmerine starts with its default settings. The damaged file was kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick rows to copy, open or save them; Space ticks the selected rows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program to open files was found on this desktop (install xdg-utils).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image(s)</source>
        <extracomment>The input list&apos;s header</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::QtDesktopServices</name>
    <message>
        <source>The workbook %1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application to open %1 was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be started to open %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::ResultsActions</name>
    <message>
        <source>Search These Files Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove entries containing: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove entries not containing: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this software without error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel is not installed on this computer. You need to have it installed to use this feature.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A spreadsheet holds at most %L1 rows of results: the first %L1 of %L2 were exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some values were longer than a spreadsheet cell holds (32,767 characters) and were cut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files selected in list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not open this file. It does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file selected in Results list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not open this folder. It does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path could not be placed on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::ResultsList</name>
    <message>
        <source>Image</source>
        <extracomment>The results list&apos;s column of the files&apos; paths</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::SearchController</name>
    <message>
        <source>File(s)</source>
        <extracomment>The input list&apos;s header while a stopped search finishes its file</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folders added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input search for what phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>The search button&apos;s caption while a search runs</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln line(s)</source>
        <extracomment>A count of metadata lines inside a longer sentence: &quot;37 lines&quot;</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %L1 of %Ln file(s); %2 found.</source>
        <extracomment>%L1 files of all were searched; %2 is a count of lines (&quot;3 lines&quot;)</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found in %L2 of %Ln file(s).</source>
        <extracomment>%1 is a count of lines (&quot;7 lines&quot;); they were found in %L2 of all files</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>File %L1 of %L2; %Ln line(s) found so far</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searched with: %1.</source>
        <extracomment>%1 lists the captions of the ticked option boxes: &quot;Match case, Regex&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phrase typed during the search was not used: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be read:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The search was stopped before this file was completely searched:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::SettingsStore</name>
    <message>
        <source>The setting %1 could not be saved in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, and could not be set aside: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::StartArguments</name>
    <message>
        <source>unknown option %1 (put -- before a file whose name begins with -)</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These files were not found:</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %Ln more.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glim::WaitDisplay</name>
    <message>
        <source>Please wait.. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>glim::WindowLook</name>
    <message>
        <source>The skin %1 could not be loaded: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The skin %1 could not be loaded: it is not a style sheet Qt can read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pointer %1 could not be loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid picture: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
