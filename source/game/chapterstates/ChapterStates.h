// Makes the chapter's states: registerChapterStates() gives every new chapter
// its thirteen states (the chapter calls the maker from its constructor).
#pragma once

class VornhelmChapter;

// Fills the chapter's state members with new states.
void makeChapterStates(VornhelmChapter& chapter);
// Installs makeChapterStates as the chapter's states maker.
void registerChapterStates();
