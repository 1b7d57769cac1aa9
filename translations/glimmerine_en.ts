<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>glim::MatchRule</name>
    <message numerus="yes">
        <source>The pattern was too complex for %n value(s); they were not searched.</source>
        <extracomment>%n values whose matching took the regular expression engine too long.</extracomment>
        <translation>
            <numerusform>The pattern was too complex for %n value; it was not searched.</numerusform>
            <numerusform>The pattern was too complex for %n values; they were not searched.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glim::SearchController</name>
    <message numerus="yes">
        <source>%Ln line(s)</source>
        <extracomment>A count of metadata lines inside a longer sentence: &quot;37 lines&quot;</extracomment>
        <translation>
            <numerusform>%Ln line</numerusform>
            <numerusform>%Ln lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %L1 of %Ln file(s); %2 found.</source>
        <extracomment>%L1 files of all were searched; %2 is a count of lines (&quot;3 lines&quot;)</extracomment>
        <translation>
            <numerusform>Stopped after %L1 of %Ln file; %2 found.</numerusform>
            <numerusform>Stopped after %L1 of %Ln files; %2 found.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 found in %L2 of %Ln file(s).</source>
        <extracomment>%1 is a count of lines (&quot;7 lines&quot;); they were found in %L2 of all files</extracomment>
        <translation>
            <numerusform>%1 found in %L2 of %Ln file.</numerusform>
            <numerusform>%1 found in %L2 of %Ln files.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>File %L1 of %L2; %Ln line(s) found so far</source>
        <translation>
            <numerusform>File %L1 of %L2; %Ln line found so far</numerusform>
            <numerusform>File %L1 of %L2; %Ln lines found so far</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be read:</source>
        <translation>
            <numerusform>%n file(s) could not be read:</numerusform>
            <numerusform>%n file(s) could not be read:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glim::StartArguments</name>
    <message numerus="yes">
        <source>and %Ln more.</source>
        <translation>
            <numerusform>and %Ln more.</numerusform>
            <numerusform>and %Ln more.</numerusform>
        </translation>
    </message>
</context>
</TS>
