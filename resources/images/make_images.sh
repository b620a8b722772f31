#!/bin/sh
# Remakes the program's pictures. Needs ImageMagick 6 and the DejaVu fonts (Debian packages
# imagemagick and fonts-dejavu-core). Shapes are drawn four times larger and scaled down, which
# gives smoother edges than ImageMagick's own antialiasing at these small sizes.
set -eu
cd "$(dirname "$0")"
IM=/usr/bin/convert
BOLD=DejaVu-Sans-Bold
BOOK=DejaVu-Sans

BLUE='#1f6fd1'
NAVY='#1b2a41'

# gear.png, 55 x 55: eight teeth around a ring, transparent hole.
$IM -size 220x220 xc:none -fill '#5f6f86' \
    -draw "translate 110,110 roundrectangle -17,-106 17,106 7,7" \
    -draw "translate 110,110 rotate 45 roundrectangle -17,-106 17,106 7,7" \
    -draw "translate 110,110 rotate 90 roundrectangle -17,-106 17,106 7,7" \
    -draw "translate 110,110 rotate 135 roundrectangle -17,-106 17,106 7,7" \
    -draw "circle 110,110 110,28" \
    \( -size 220x220 xc:none -fill black -draw "circle 110,110 110,76" \) \
    -compose DstOut -composite -resize 55x55 gear.png

# The mark shared by the logo and the program icon: a white drop with a valve (two triangles
# meeting at a point) inside, on a blue rounded square. $1 is the size in pixels (4x).
mark()
{
    s=$1
    r=$((s * 22 / 100))
    # The drop: a point at the top, a half circle at the bottom.
    dx=$((s / 2))
    top=$((s * 16 / 100))
    cy=$((s * 60 / 100))
    rr=$((s * 24 / 100))
    left=$((dx - rr))
    right=$((dx + rr))
    vy=$cy
    vw=$((s * 13 / 100))
    vh=$((s * 9 / 100))
    $IM -size ${s}x${s} gradient:'#4a98ff'-'#1959c2' -alpha set \
        \( -size ${s}x${s} xc:none -fill white \
           -draw "roundrectangle 0,0 $((s - 1)),$((s - 1)) $r,$r" \) \
        -compose DstIn -composite -compose Over \
        -fill white \
        -draw "path 'M $dx,$top C $((dx + rr / 3)),$((top + rr)) $right,$((cy - rr / 2)) $right,$cy \
               A $rr,$rr 0 0 1 $left,$cy C $left,$((cy - rr / 2)) $((dx - rr / 3)),$((top + rr)) $dx,$top Z'" \
        -fill "$BLUE" \
        -draw "polygon $((dx - vw)),$((vy - vh)) $dx,$vy $((dx - vw)),$((vy + vh))" \
        -draw "polygon $((dx + vw)),$((vy - vh)) $dx,$vy $((dx + vw)),$((vy + vh))" \
        -draw "rectangle $((dx - s / 80)),$((vy - vh - s / 20)) $((dx + s / 80)),$vy" \
        -draw "rectangle $((dx - vw / 2)),$((vy - vh - s / 20 - s / 60)) $((dx + vw / 2)),$((vy - vh - s / 20 + s / 60))" \
        png32:-
}

# appicon.png, 64 x 64.
mark 256 | $IM png32:- -resize 64x64 appicon.png

# logo.png, 209 x 50: the mark and the wordmark, transparent background.
mark 176 | $IM png32:- -resize 44x44 /tmp/kalvor-mark.$$.png
$IM -size 209x50 xc:none \
    /tmp/kalvor-mark.$$.png -geometry +3+3 -composite \
    -font "$BOLD" -pointsize 21 -fill "$NAVY" -annotate +55+33 'Kalvor' \
    -font "$BOOK" -pointsize 21 -fill '#5f6f86' -annotate +136+33 'GmbH' \
    logo.png
rm -f /tmp/kalvor-mark.$$.png

# decoration.png, 194 x 174: two overlapping rounded squares in soft, half-transparent colours.
$IM -size 776x696 xc:none \
    -fill 'rgba(92,150,235,0.42)' \
    -draw "translate 300,290 rotate -10 roundrectangle -210,-210 210,210 70,70" \
    -fill 'rgba(72,196,170,0.40)' \
    -draw "translate 480,410 rotate 12 roundrectangle -190,-190 190,190 64,64" \
    -resize 194x174 -depth 8 PNG32:decoration.png

# language.png, 194 x 174: a globe and two speech bubbles.
$IM -size 776x696 xc:none \
    \( -size 776x696 xc:none -fill 'rgba(92,150,235,0.55)' -draw "circle 300,400 300,160" \
       -fill none -stroke 'rgba(255,255,255,0.85)' -strokewidth 12 \
       -draw "ellipse 300,400 100,240 0,360" \
       -draw "line 300,160 300,640" \
       -draw "line 60,400 540,400" \
       -draw "path 'M 40,270 Q 300,330 560,270'" \
       -draw "path 'M 40,530 Q 300,470 560,530'" \
       \( -size 776x696 xc:none -fill white -draw "circle 300,400 300,160" \) \
       -compose DstIn -composite \) \
    -compose Over -composite -stroke none -strokewidth 1 \
    -fill 'rgba(245,176,96,0.85)' \
    -draw "roundrectangle 430,60 740,250 56,56" \
    -draw "polygon 500,240 470,320 580,245" \
    -fill 'rgba(72,196,170,0.85)' \
    -draw "roundrectangle 520,300 720,430 44,44" \
    -draw "polygon 660,420 700,480 610,425" \
    -fill white \
    -draw "circle 520,155 520,177" -draw "circle 585,155 585,177" -draw "circle 650,155 650,177" \
    -draw "roundrectangle 560,345 680,363 9,9" -draw "roundrectangle 560,378 650,396 9,9" \
    -resize 194x174 -depth 8 PNG32:language.png

# arrow_down.png, 12 x 12: the drop-down mark of combo boxes.
$IM -size 48x48 xc:none -fill none -stroke '#8e8e93' -strokewidth 6 -draw "stroke-linecap round stroke-linejoin round polyline 10,18 24,32 38,18" \
    -resize 12x12 arrow_down.png
