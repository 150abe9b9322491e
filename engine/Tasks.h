#pragma once
// Every Tasks command, declared once. The document's message map, the command line's --run and its
// help, and the window's names and status-bar prompts for the commands are made from this table.
#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"

#include <span>
#include <string_view>

struct Task {
    UINT command;                   // its number, in engine/Commands.h
    const char* idName;             // the number's name, by which the resource script places it in the menus
    std::string_view runName;       // dapplix --run NAME; empty for a command only the window offers
    std::string_view help;          // what --run NAME does, for --help and the manual page
    const char* prompt;             // UTF-8: the status-bar prompt, "\n" and the tool tip; empty for none
    void (CDapplixDoc::*handler)(); // the document's handler; null when another class handles it
};

std::span<const Task> Tasks();

// The task `dapplix --run NAME` names, or null.
const Task* TaskByRunName(std::string_view name);
