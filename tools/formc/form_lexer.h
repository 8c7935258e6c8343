#pragma once
// Splits a form file into tokens. Line ends are tokens, since statements end with the line.
#include "diagnostics.h"

#include <string>
#include <vector>

namespace formc {

enum class Tok {
    Ident,   // letters, digits, '_', with inner dots: Fill.Color, TAlignLayout.Client
    Number,  // digits with an optional fraction (the sign is a Punct)
    String,  // '...' with '' for a quote; text holds the content (UTF-8)
    Hash,    // #digits, #$hex or #AARRGGBB: text holds what follows '#'
    Dollar,  // $hex: text holds the digits
    Punct,   // : = { } ; ( ) , + - [ ] ..
    Newline,
    End
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    int line = 0;
    bool spaceBefore = true;  // whether blank space (or the line start) comes before it
};

// A '#' followed by hex digits (or by '$') is a value; any other '#' starts a comment.
std::vector<Token> LexForm(const std::string& path, const std::string& content, Diagnostics& diag);

// How a token is shown in an error message.
std::string Describe(const Token& t);

}  // namespace formc
