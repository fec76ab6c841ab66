#pragma once
// A program text split into the words of its argument vector as a POSIX shell splits a
// simple command, without running a shell: blanks and tabs separate words; single quotes
// keep everything up to the next single quote; double quotes keep everything up to the
// next double quote, where a backslash escapes only $ ` " \ and a line end; outside quotes
// a backslash keeps the next character. Nothing is expanded: $, *, ~, ;, | and the rest
// are plain characters, so the text can only name a program and its arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words; none when a quote is left open or the text ends in a lone backslash.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text);
