/*
 * Defines the message table from which LoadThumbnailText takes its texts.
 */
#include "ThumbnailText.h"

// Texts are found by position, so a new one goes at the place of its ThumbnailText value.
constexpr ToolTexts<ThumbnailText> kThumbnailTexts{
    // badSize
    "大きさ %1 は 1 から 4096 までの整数で指定してください。",
    // noSize
    "画像の大きさを -s で指定してください。",
    // wrongFileCount
    "入力ファイルと出力ファイルを 1 つずつ指定してください。",
    // sameAsInput
    "%1 は入力ファイルそのものです。置き換えません。",
    // imageFailure
    "%1 に画像を書き出せませんでした。",
};
static_assert(IsComplete<ThumbnailText>(kThumbnailTexts));
