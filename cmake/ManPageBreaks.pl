# perl -CSD ManPageBreaks.pl <page >page-with-breaks
# Japanese has no spaces, and groff (1.22) breaks lines only at spaces: a long Japanese line
# cannot be filled and groff warns. This puts a zero-width break point (\:) between two
# kana or kanji, except where the line would then begin with a small kana, a long-vowel mark
# or closing punctuation. Requests and the NAME line (which whatis reads) are left as they are.
# Lines are set flush left: Japanese has few spaces to stretch, and justified lines would gape.
use strict;
use utf8;
use warnings;

my $letter = qr/[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}\x{30FC}\x{3001}\x{3002}\x{300D}\x{FF09}]/;
my $starter = qr/(?![ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー])[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}「（]/;
my $name = 0;
while (my $line = <STDIN>) {
    $line =~ s/($letter)(?=$starter)/$1\\:/g unless $line =~ /^[.']/ || $name;
    $name = $line =~ /^\.SH NAME/;
    print $line;
    print ".ad l\n" if $line =~ /^\.TH /;
}
