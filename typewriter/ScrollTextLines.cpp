#include "ScrollTextLines.h"

void AppendScrollTextLines(QStringList& scrollText)
{
    static const char* const lines[] = {
        // The announcement.
        "...AND FiNALY THE VaNTOKRiL",
        "ART DiViSiON \"ZA-DOV\" iS BACK",
        "WiTH ANOTHER TiNY PRODUCTiON:",
        "DIVUVAD 02!",
        "ORiGiNALY THiS ONE WAS PLANNED",
        "TO BE RELEASED iN DECEMBER",
        "LAST YEAR, BUT MY ASS WAS JUST",
        "TO LAZY TO GET EVERYTHiNG",
        "TOGETHER. PRETTY MUCH CHANGED",
        "iN OUR GROUP, WE GOT MANY NEW",
        "TRiALS WHiCH ARE GETTiNG FULL",
        "STATUS WiTH THiS PROD.. HELLO",
        "U FEW =)",
        "",
        // The call for new members.
        "WERE STiLL LOOKiNG OUT FOR NEW",
        "ARTiSTS WHO LiKE TO JOiN OUR",
        "TiNY GROUP. iF YOU MATCH ONE",
        "OF THE FOLLOWiNG POiNTS, FEEL",
        "FREE TO CONTACT US ON QuNET",
        "iN CHANNEL #vntkrl:",
        "- LORES (OLD/NEWSCHOOL)",
        "- HiRES (SPECiALLY 3D GFX OR",
        "LOGO DESiGNERS)",
        "- MUSiCiANS (TRACKED SFX)",
        "- CODERS",
        "- SCRiPTERS",
        "",
        // The roster: handle, skills and role, in columns of spaces.
        "MEMBERLiST:",
        "nOiZEKiD - LORES/MUSiC - LEADER",
        "Kraxx    - LORES          - CO-LEADER",
        "pHiLTeR    - PHP              - MEMBER",
        "zEPTONiUS- CODER     - MEMBER",
        "DuSKMaRE - HiRES        - MEMBER",
        "mArBLoSs - LORES       - MEMBER",
        "Oxy      - LORES/HiRES - MEMBER",
        "TiNTaRO  - HiRES/ANi  - MEMBER",
        "ReLiCt      - LORES          - MEMBER",
        "sMuDgE   - LORES          - TRiAL",
        "Qwin         - CODER         - MEMBER",
        "",
        // The greetings.
        "AND FiNALY HERE FLYiNG THE GREETS",
        "OUT TO ALL WHO BELiEVED iN US",
        "AND SUPPORTED US, THANK YOU!!",
        "GREETS iN NO ORDER GOES TO:",
        "NOVA GLiTZ ORB TRiXX SPiRAL",
        "kRoMa DEFEKT aXiOM MELT LUMEN",
        "ZAP OHM VEKT FiZZ iON RUST ELK",
        "SOL HEX DUNE ARC iO AND FOR THE",
        "REST OF THE SCENE. SPECiALLY:",
        "DUB, TONE, MONO, EKO, ViM and",
        "BPM WHiCH ARE PROViDiNG ME",
        "SOME NiCE TUNES EVERYDAY -",
        "THANKS :] ",
        "",
        // The credits.
        "CREDiTS FOR THiS PRODUCTiON:",
        "CODE/zEPTONiUS",
        "GFX/TiNTaRO",
        "MUSiC+WORDS/nOiZEKiD",
        "",
        // The closing words.
        "WE ALL KNOW: EVERYTHiNG THAT",
        "HAS A BEGiNNiNG HAS AN END, TOO",
        "",
        "HERE iT iS.",
    };
    for (const char* line : lines)
        scrollText.append(QString::fromLatin1(line));
}
