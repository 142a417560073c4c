/*
 * Feeds small XML layers to the content reader and checks the records that come out. Read turns a
 * layer into a content object, Items lists its records in document order, and the tests cast them
 * by position, so an element dropped for lack of a picture or an id shifts those behind it. The
 * size is asserted before the casts, as static_cast does not verify a type. The expected values
 * pin defaults, lower bounds, keyword numbers and the links between records: effects to keyframes
 * and master effects, radio buttons to groups, emitters to one another.
 */
#include "ContentFixture.h"

#include "engine/animation/CQGParticleStateVisual.h"
#include "engine/layers/LayerKeywords.h"

namespace {

using LayerElementsTest = ContentFixture;

TEST(LayerKeywords, VocabulariesAndTheirFallbacks)
{
    // Each word goes to both parsers, so a word from one vocabulary shows the fallback of the
    // other: 0 for an ease, 1 for an alignment. Matching ignores case, and null or empty text
    // counts as unknown.
    struct Case {
        const char* word;
        int32_t ease, align;
    };
    const Case cases[] = {
        {"QUAD_IN", 1, 1},       {"classic_out", 26, 1},    {"SINE_INOUT", 21, 1}, {"ALIGN_CENTER", 0, 0},
        {"align_right_bottom", 0, 8}, {"ALIGN_TOP", 0, 3}, {"LINEAR", 0, 1},     {"", 0, 1},
        {nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseEaseType(c.word), c.ease) << (c.word ? c.word : "null");
        EXPECT_EQ(ParseAlign(c.word), c.align) << (c.word ? c.word : "null");
    }
    // The 5 plays the part of a caller's default: ParseMoveDirection writes only when it knows the
    // word, so an unknown one leaves it alone.
    int32_t direction = 5;
    ParseMoveDirection("unknown", direction);
    EXPECT_EQ(direction, 5);
    ParseMoveDirection("animation_move_random", direction);
    EXPECT_EQ(direction, -1);
    int32_t axis = 0, blend = 0, imageDirection = 0;
    bool ordered = false;
    ParseOscillationAxis("y", axis);
    ParseBlend("BLEND_SCREEN", blend);
    ParseImageDirection("VERTICAL", imageDirection);
    ParseTileOrder("ordered", ordered);
    EXPECT_EQ(axis, 2);
    EXPECT_EQ(blend, 1);
    EXPECT_EQ(imageDirection, 1);
    EXPECT_TRUE(ordered);

    // The results build on a starting value of 1. A flip adds 2, so 1 becomes 3, and
    // ANIMATION_LIMIT_HOLD with a flip gives 10. An unknown action, or a flip that is not "true",
    // changes nothing. In the last row the flip belongs to the y axis and is not read for x.
    struct Limit {
        const char* xml;
        int32_t expected;
    };
    const Limit limits[] = {
        {"<a/>", 1},
        {"<a xLimitFlip=\"true\"/>", 3},
        {"<a xLimitAction=\"ANIMATION_LIMIT_STOP\"/>", 4},
        {"<a xLimitAction=\"ANIMATION_LIMIT_HOLD\" xLimitFlip=\"TRUE\"/>", 10},
        {"<a xLimitAction=\"odd\" xLimitFlip=\"yes\"/>", 1},
        {"<a xLimitAction=\"ANIMATION_LIMIT_REPEAT\" yLimitFlip=\"true\"/>", 0},
    };
    for (const Limit& l : limits) {
        // Reset for each row, since unrecognised attributes leave the value as it was.
        int32_t value = 1;
        ParseLimitAction(CQGXMLElement::ParseDocument(l.xml), "xLimitAction", "xLimitFlip", value);
        EXPECT_EQ(value, l.expected) << l.xml;
    }
}

TEST_F(LayerElementsTest, SpritesReadTheirStripMovementAndLimits)
{
    auto c = Read("<Layer>"
                  "<AnimationSimple Src=\"a.png\" ID=\"A\" TileCount=\"8\" StartTile=\"3\" TimingPerFrameMS=\"50\""
                  " xLimitFlip=\"true\" yLimitAction=\"ANIMATION_LIMIT_STOP\" xMoveDirection=\"ANIMATION_MOVE_BACKWARD\""
                  " ClipLeft=\"0\" ClipTop=\"0\" ClipRight=\"10\" EndOnLastFrame=\"true\"/>"
                  "<AnimationBackward Src=\"b.png\" TileCount=\"8\" TimingPerFrameMS=\"50\"/>"
                  "<AnimationOscillate Src=\"c.png\" TileCount=\"5\" TimingPerFrameMS=\"10\" CenterTile=\"2\""
                  " OscillateChangeDelayMS=\"300\"/>"
                  "<AnimationReverse TileCount=\"2\"/>" // no picture: dropped
                  "</Layer>");
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 3u);
    auto* simple = static_cast<CQGLayerItemAnimation*>(items[0]);
    EXPECT_EQ(simple->mode, 1);
    EXPECT_FALSE(simple->backward);
    EXPECT_EQ(simple->id, GetResourceId("A"));
    // The forward strip starts at tile 0 even though the element says StartTile 3; the backward
    // one below starts at its last tile, 8 - 1 = 7.
    EXPECT_EQ(simple->startTile, 0);
    EXPECT_EQ(simple->tileCount, 8);
    EXPECT_EQ(simple->frameTime, 50);
    EXPECT_EQ(simple->xLimitAction, 3);
    EXPECT_EQ(simple->yLimitAction, 4);
    EXPECT_EQ(simple->xMoveDirection, 1);
    // ClipBottom is absent, so that edge keeps -1000, which tells it from an edge given as 0 such
    // as ClipLeft.
    EXPECT_EQ(simple->clipRect, (QGRect{0, 0, 10, -1000}));
    // Whether the attribute was present is recorded apart from its value, so that an absent one
    // can be told from a false one.
    EXPECT_TRUE(simple->endOnLastFrameGiven);
    EXPECT_TRUE(simple->endOnLastFrame);
    auto* backward = static_cast<CQGLayerItemAnimation*>(items[1]);
    EXPECT_TRUE(backward->backward);
    EXPECT_EQ(backward->startTile, 7);
    EXPECT_FALSE(backward->endOnLastFrameGiven);
    auto* oscillate = static_cast<CQGLayerItemAnimation*>(items[2]);
    EXPECT_EQ(oscillate->mode, 3);
    EXPECT_EQ(oscillate->centreTile, 2);
    EXPECT_EQ(oscillate->oscillateChangeDelay, 300);
}

// Zero and negative counts and times become 1 while the layer is read, before anything can divide
// by them. Spreads only have to be non-negative: -3 becomes 0 and 4 stays.
TEST_F(LayerElementsTest, DivisorsFromContentAreAtLeastOne)
{
    auto c = Read("<Layer>"
                  "<AnimationSimple Src=\"a.png\" TileCount=\"0\" TileColumns=\"0\" TimingPerFrameMS=\"-5\""
                  " TimingPerMoveMS=\"0\"/>"
                  "<AnimationSimple Src=\"b.png\"/>"
                  "<ParticleEngine ID=\"P\">"
                  "<ParticleEmitter TileCount=\"0\"><Oscillate Axis=\"X\" PeriodMS=\"0\"/>"
                  "<EmitNormal xSpread=\"-3\" ySpread=\"4\"/></ParticleEmitter>"
                  "<ParticleEmitter TileCount=\"5\" TileColumns=\"-2\" EmitRate=\"5000\"/>"
                  "<ParticleEmitter TileCount=\"5\" EmitRate=\"3\"/>"
                  "</ParticleEngine></Layer>");
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 3u);
    auto* a = static_cast<CQGLayerItemAnimation*>(items[0]);
    EXPECT_EQ(a->tileCount, 1);
    EXPECT_EQ(a->tileColumns, 1);
    EXPECT_EQ(a->frameTime, 1);
    EXPECT_EQ(a->moveStepTime, 1);
    auto* b = static_cast<CQGLayerItemAnimation*>(items[1]);
    EXPECT_EQ(b->tileCount, 1);
    EXPECT_EQ(b->tileColumns, -1); // absent keeps the default
    EXPECT_EQ(b->frameTime, 1);

    auto* engine = static_cast<CQGLayerItemParticleEngine*>(items[2]);
    CQGLayerItemParticleEmitter* e = engine->emitters;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tileCount, 1);
    // For an emitter an absent TileColumns follows the tile count, giving 1 here and 5 for the
    // third emitter, while the second one's -2 is raised to 1.
    EXPECT_EQ(e->tileColumns, 1);
    EXPECT_EQ(e->oscillationAxis, 1);
    EXPECT_EQ(e->oscillationPeriod, 1);
    EXPECT_EQ(e->xSpread, 0);
    EXPECT_EQ(e->ySpread, 4);
    EXPECT_EQ(GetEmissionPeriod(e->emitRate), 65535); // no rate given
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(e->next->tileColumns, 1);
    EXPECT_EQ(GetEmissionPeriod(e->next->emitRate), 1);
    ASSERT_NE(e->next->next, nullptr);
    EXPECT_EQ(e->next->next->tileColumns, 5);
    EXPECT_EQ(GetEmissionPeriod(e->next->next->emitRate), 333);
    // The period is 1000 ms divided by the rate: 20 gives 50, 3 gives 333 with the fraction
    // dropped, and 5000 gives 0.2, which is raised to 1. A rate of 0 or less has no usable period
    // and gives 65535.
    EXPECT_EQ(GetEmissionPeriod(0.0f), 65535);
    EXPECT_EQ(GetEmissionPeriod(-1.0f), 65535);
    EXPECT_EQ(GetEmissionPeriod(20.0f), 50);
}

TEST_F(LayerElementsTest, EffectsFindEarlierSequencesInheritLoopAndTakeTheLastContent)
{
    // The global content has to be in place before Read, because a sequence name is looked up
    // while the effect is being read.
    folder.Write("Data\\GlobalStory.xml",
                 "<?xml?><Layer><AnimationSequence ID=\"GLOBAL_SEQ\"><Frame Index=\"0\" Alpha=\"0\"/>"
                 "</AnimationSequence></Layer>");
    ASSERT_TRUE(LoadGlobalLayerContent(folder.Path("Data\\GlobalStory.xml").c_str()));
    AddFont("F");
    auto c = Read(
        "<Layer>"
        "<AnimationSequence ID=\"EARLY\"><Frame Index=\"0\" x=\"1\" EaseType=\"QUAD_IN\" xEaseType=\"bogus\"/>"
        "<Frame Index=\"250\" Visible=\"false\" ImageRate=\"40\" xSkew=\"2\"/></AnimationSequence>"
        "<AnimationEffect ID=\"E1\" AnimationSequence=\"EARLY\" Loop=\"true\" xAlign=\"3\" yAlign=\"4\">"
        "<ImageEffect Src=\"e.png\" TileCount=\"4\"/><TextEffect FontID=\"F\" Display=\"hi\" GlowSize=\"2\"/>"
        "<AnimationEffect ID=\"E2\" AnimationSequence=\"LATE\" Align=\"ALIGN_RIGHT\"/>"
        "</AnimationEffect>"
        "<AnimationEffect ID=\"E3\" AnimationSequence=\"GLOBAL_SEQ\" xAlign=\"3\"><NumberTextEffect Display=\"12\"/>"
        "<Flicker AlphaLowerStart=\"5\" EaseIn=\"SINE_IN\" ToggleVisible=\"true\"/></AnimationEffect>"
        "<AnimationEffect AnimationSequence=\"EARLY\"/>" // no ID: dropped
        "<AnimationSequence ID=\"LATE\"><Frame Index=\"0\"/></AnimationSequence>"
        "</Layer>");
    const auto items = Items(*c);
    // Nested E2 gets a record of its own right after E1. The sequences become constants rather
    // than items, and the effect without an ID is gone.
    ASSERT_EQ(items.size(), 3u);
    auto* e1 = static_cast<CQGLayerItemAnimationEffect*>(items[0]);
    auto* e2 = static_cast<CQGLayerItemAnimationEffect*>(items[1]);
    auto* e3 = static_cast<CQGLayerItemAnimationEffect*>(items[2]);

    ASSERT_TRUE(e1->keyframes);
    ASSERT_EQ(e1->keyframes->size(), 2u);
    EXPECT_EQ((*e1->keyframes)[0].x, 1);
    EXPECT_EQ((*e1->keyframes)[0].ease, 1);
    // An unknown xEaseType gives 0; it does not take over the frame's general ease of 1.
    EXPECT_EQ((*e1->keyframes)[0].xEase, 0);
    EXPECT_EQ((*e1->keyframes)[1].duration, 250);
    EXPECT_FALSE((*e1->keyframes)[1].visible);
    EXPECT_EQ((*e1->keyframes)[1].imageRate, 40);
    EXPECT_FLOAT_EQ((*e1->keyframes)[1].skewX, 2.0f);
    // The keyframes are the constant's own table.
    EXPECT_EQ(e1->keyframes, c->GetConstantCollectionAs<CQGLayerConstantAniSeqArray>(false, GetResourceId("EARLY"))->Share());
    // With both xAlign and yAlign given, the alignment is 9 and the pivot holds the two numbers.
    // One of them alone is not enough: E3 has only xAlign and gets 1, the fallback for a missing
    // Align keyword.
    EXPECT_EQ(e1->alignment, 9);
    EXPECT_EQ(e1->pivotX, 3);
    EXPECT_EQ(e1->pivotY, 4);
    EXPECT_EQ(e1->contentKind, 4); // the text came after the image
    // The last content element decides the kind, but fields set by the earlier one stay: the
    // image's TileCount is still there beside the text.
    EXPECT_EQ(e1->tileCount, 4);
    EXPECT_EQ(e1->text, "hi");
    EXPECT_EQ(e1->glowSize, 2);
    EXPECT_EQ(e1->glowWeight, 2);
    EXPECT_EQ(e1->parent, nullptr);

    // Nested: chained to its master, inherits Loop; the sequence defined later is not found.
    EXPECT_EQ(e2->parent, e1);
    EXPECT_TRUE(e2->loop);
    EXPECT_EQ(e2->keyframes, nullptr);
    EXPECT_EQ(e2->alignment, 2);

    // Loop is inherited only from an enclosing effect; E3 stands on its own and stays false.
    EXPECT_FALSE(e3->loop);
    EXPECT_EQ(e3->alignment, 1); // only xAlign: the Align keyword (absent) decides
    ASSERT_TRUE(e3->keyframes);
    ASSERT_EQ(e3->keyframes->size(), 1u);
    EXPECT_EQ((*e3->keyframes)[0].alpha, 0);
    EXPECT_EQ(e3->contentKind, 5);
    EXPECT_EQ(e3->number, 12);
    EXPECT_EQ(e3->font, nullptr);
    EXPECT_EQ(e3->alphaLowerStart, 5);
    // A flicker value the element does not give reads as -1, as 0 is a usable alpha.
    EXPECT_EQ(e3->alphaUpperEnd, -1);
    EXPECT_EQ(e3->easeIn, 19);
    EXPECT_TRUE(e3->toggleVisible);
}

TEST_F(LayerElementsTest, SharedKeyframesStayPutWhileTheFileGoesOn)
{
    // An effect inside a sequence's own element takes the keyframes read so far; later frames
    // would move the array under it, and a later sequence of the same id replaces the constant.
    auto c = Read("<Layer><AnimationSequence ID=\"S\"><Frame Index=\"0\" x=\"1\"/>"
                  "<AnimationEffect ID=\"E\" AnimationSequence=\"S\"/>"
                  "<Frame Index=\"5\"/><Frame Index=\"6\"/><Frame Index=\"7\"/></AnimationSequence>"
                  "<AnimationSequence ID=\"S\"><Frame Index=\"9\"/></AnimationSequence>"
                  "<AnimationEffect ID=\"E2\" AnimationSequence=\"S\"/></Layer>");
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 2u);
    auto* e = static_cast<CQGLayerItemAnimationEffect*>(items[0]);
    ASSERT_TRUE(e->keyframes);
    // The three frames read after the effect must not appear in the table it already holds.
    ASSERT_EQ(e->keyframes->size(), 1u);
    EXPECT_EQ((*e->keyframes)[0].x, 1);
    EXPECT_EQ(e->parent, nullptr); // its parent was a holder
    auto* e2 = static_cast<CQGLayerItemAnimationEffect*>(items[1]);
    ASSERT_TRUE(e2->keyframes);
    ASSERT_EQ(e2->keyframes->size(), 1u);
    // E2 is read after the second S, so it gets the frame with Index 9.
    EXPECT_EQ((*e2->keyframes)[0].duration, 9);
}

TEST_F(LayerElementsTest, FilesMoviesAndCovers)
{
    auto c = Read("<Layer Path=\"Data\">"
                  "<AnimationFile ID=\"AF\" Src=\"anim.bin\" FrameRate=\"12\" ShowFinished=\"false\""
                  " StartSound=\"SND\" StartSoundOnce=\"false\"><Image Src=\"f.png\" DelayLoad=\"manual\"/>"
                  "<Image/></AnimationFile>"
                  "<Movie ID=\"MV\" Src=\"\\Movies\\m.ogv\" Running=\"true\" FadeInFrames=\"3\" Preload=\"true\"/>"
                  "<Movie Src=\"m.ogv\"/>" // no ID: dropped
                  "<Cover Src=\"c.png\" x=\"4\" y=\"5\"/>"
                  "</Layer>");
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 3u);
    auto* file = static_cast<CQGLayerItemAnimationFile*>(items[0]);
    // A plain source is joined to the layer's Path. The movie's source further down starts with a
    // backslash, which skips Path and starts from the content folder itself.
    EXPECT_EQ(std::string(file->source.c_str()), folder.Path("Data\\anim.bin"));
    EXPECT_EQ(file->frameRate, 12);
    EXPECT_FALSE(file->showFinished);
    EXPECT_EQ(file->startSound, GetResourceId("SND"));
    EXPECT_FALSE(file->startSoundOnce);
    // An absent sound reads as -1, and so does the movie's absent frame rate below.
    EXPECT_EQ(file->startVoiceOver, -1);
    ASSERT_EQ(file->frameImages.size(), 1u); // the frame without a picture is skipped
    // The entries of frameImages are image ids, not pictures; the load mode is found in the
    // content's delayed images under that id.
    EXPECT_EQ(c->GetDelayedImages().at(file->frameImages[0]).loadMode, kImageLoadManual);
    auto* movie = static_cast<CQGLayerItemMovie*>(items[1]);
    EXPECT_EQ(std::string(movie->source.c_str()), folder.Path("Movies\\m.ogv"));
    EXPECT_TRUE(movie->running);
    EXPECT_TRUE(movie->preload);
    EXPECT_EQ(movie->fadeInFrames, 3);
    EXPECT_EQ(movie->frameRate, -1);
    auto* cover = static_cast<CQGLayerItemCover*>(items[2]);
    EXPECT_EQ(cover->type, LAYER_ITEM_COVER);
    EXPECT_EQ(cover->x, 4);
    // The element names no ID, yet the record must still carry one.
    EXPECT_NE(cover->id, -1);
}

TEST_F(LayerElementsTest, ButtonsAndTheirRelatives)
{
    // Added before Read, as the reader resolves FontID to this very font pointer, which the
    // records are compared with below.
    CQGImageText* font = AddFont("F");
    auto c = Read("<Layer>"
                  "<Button Src=\"b.png\" ID=\"BTN\" x=\"1\" y=\"2\" Display=\"Go\" xTextPos=\"5\" GlowSize=\"3\""
                  " GlowColor=\"0,0,255\" HitMaskSrc=\"mask.png\" xHitMask=\"7\" ImageDirection=\"VERTICAL\">"
                  "<PopupHelp Src=\"tip.png\" x=\"9\" Display=\"Tip\" FontID=\"F\"/></Button>"
                  "<Button x=\"1\"/>"
                  "<CheckBox Src=\"c.png\" ID=\"CB\" FontID=\"F\" States=\"2\"/>"
                  "<RadioButtonGroup ID=\"GROUP\"><RadioButton Src=\"r.png\" ID=\"R1\"/></RadioButtonGroup>"
                  "<RadioButtonGroup ID=\"GROUP\"><RadioButton Src=\"r.png\" ID=\"R2\"/></RadioButtonGroup>"
                  "<RadioButton Src=\"r.png\" ID=\"LOOSE\"/>"
                  "<Slider Src=\"s.png\" ID=\"SL\" Width=\"100\"/><Slider Width=\"5\"/>"
                  "</Layer>");
    const auto items = Items(*c);
    // The button and the slider without Src are dropped, the groups are no items themselves, and
    // PopupHelp fills fields of its button instead of becoming a record.
    ASSERT_EQ(items.size(), 6u);
    auto* button = static_cast<CQGLayerItemButton*>(items[0]);
    EXPECT_EQ(button->widgetId, GetResourceId("BTN"));
    EXPECT_NE(button->id, button->widgetId); // the record's id is its picture
    // An absent States reads as 3 for a button but as 0 for a radio button, checked further down.
    EXPECT_EQ(button->states, 3);
    EXPECT_EQ(button->label, "Go");
    EXPECT_EQ(button->font, nullptr);
    EXPECT_EQ(button->labelX, 5);
    EXPECT_EQ(button->glowSize, 3);
    // Red sits in the lowest byte and blue in the third, so 0,0,255 becomes 0xFF0000.
    EXPECT_EQ(button->glowColour, 0xFF0000);
    EXPECT_EQ(button->pressedOffsetX, 2);
    EXPECT_EQ(button->imageDirection, 1);
    EXPECT_GT(button->hitMaskImageId, 0);
    EXPECT_EQ(button->hitMaskX, 7);
    EXPECT_NE(button->popupImageId, -1);
    EXPECT_EQ(button->popupX, 9);
    EXPECT_EQ(button->popupText, "Tip");
    EXPECT_EQ(button->popupFont, font);

    auto* box = static_cast<CQGLayerItemCheckbox*>(items[1]);
    EXPECT_EQ(box->states, 2);
    EXPECT_EQ(box->font, font);
    // No hit mask reads as 0, unlike the absent list box pictures in the next test, which read as
    // -1.
    EXPECT_EQ(box->hitMaskImageId, 0);

    // Both groups stay alive; the id names the later one.
    auto* r1 = static_cast<CQGLayerItemRadioButton*>(items[2]);
    auto* r2 = static_cast<CQGLayerItemRadioButton*>(items[3]);
    ASSERT_EQ(c->GetRadioGroupRecords().size(), 2u);
    EXPECT_EQ(r1->group, &c->GetRadioGroupRecords()[0]->group);
    EXPECT_EQ(r2->group, c->GetRadioGroup(GetResourceId("GROUP")));
    EXPECT_NE(r1->group, r2->group);
    // Writing through the first group's pointer lets a memory checker catch a record freed when
    // the second group took over the id.
    r1->group->selectedId = 4; // still a live record
    EXPECT_EQ(r1->states, 0);
    auto* loose = static_cast<CQGLayerItemRadioButton*>(items[4]);
    EXPECT_EQ(loose->group, nullptr);
    EXPECT_EQ(c->GetRadioGroup(GetResourceId("NOWHERE")), nullptr);

    auto* slider = static_cast<CQGLayerItemSlider*>(items[5]);
    EXPECT_EQ(slider->widgetId, GetResourceId("SL"));
    EXPECT_EQ(slider->width, 100);
}

TEST_F(LayerElementsTest, EntriesAndScrollBars)
{
    auto c = Read("<Layer>"
                  "<ListBox ID=\"L1\" Width=\"100\" Height=\"50\" ItemsVisible=\"4\" SelectionColor=\"1,2,3\"/>"
                  "<ListBox ID=\"L2\" UpSrc=\"up.png\" UpDownMargin=\"3\" IconsSrc=\"i.png\" IconsCount=\"6\"/>"
                  "<TextEntry ID=\"T\" MaxChars=\"12\" ShowUnderline=\"true\" CaretColor=\"0xFF\" yTextPos=\"4\"/>"
                  "<ScrollBar ID=\"S\" Width=\"10\" Height=\"80\" ThumbColor=\"9,9,9\"/>"
                  "</Layer>");
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 4u);
    auto* l1 = static_cast<CQGLayerItemListBox*>(items[0]);
    EXPECT_EQ(l1->id, GetResourceId("L1"));
    EXPECT_EQ(l1->width, 100);
    EXPECT_EQ(l1->height, 50);
    EXPECT_EQ(l1->itemsVisible, 4);
    EXPECT_EQ(l1->selectionColour, 0x030201);
    // An unset colour is -1, which no three-byte colour can equal.
    EXPECT_EQ(l1->borderDarkColour, -1);
    EXPECT_EQ(l1->upImageId, -1);
    EXPECT_EQ(l1->downImageId, -1);
    EXPECT_EQ(l1->iconsImageId, -1);
    auto* l2 = static_cast<CQGLayerItemListBox*>(items[1]);
    EXPECT_GT(l2->upImageId, 0);
    // With neither source given both arrow pictures are -1, as in L1. As soon as one is given the
    // other becomes 0, so the two values must be told apart.
    EXPECT_EQ(l2->downImageId, 0); // "UpSrc" without "DownSrc"
    EXPECT_EQ(l2->upDownMargin, 3);
    EXPECT_GT(l2->iconsImageId, 0);
    EXPECT_EQ(l2->iconCount, 6);
    auto* entry = static_cast<CQGLayerItemTextEntry*>(items[2]);
    EXPECT_EQ(entry->maxChars, 12);
    EXPECT_TRUE(entry->showUnderline);
    EXPECT_EQ(entry->caretColour, 0xFF);
    EXPECT_EQ(entry->textY, 4);
    auto* bar = static_cast<CQGLayerItemScrollBar*>(items[3]);
    EXPECT_EQ(bar->height, 80);
    EXPECT_EQ(bar->thumbColour, 0x090909);
    EXPECT_EQ(bar->upImageId, -1);
}

TEST_F(LayerElementsTest, ParticleEnginesAndTheirEmitters)
{
    // Values written as low~high fill a pair of fields, and a single value fills both alike. The
    // ScrollBar inside the emitter is taken as a part of the emitter, so it adds no layer item.
    auto c = Read(
        "<Layer><ParticleEngine ID=\"PE\" x=\"3\" Running=\"true\" 3DOnly=\"true\" EngineLifeMS=\"900\">"
        "<ParticleEmitter x=\"1\" EmitRate=\"20\" ParticleLifeMS=\"100~300\" Blend=\"BLEND_SCREEN\""
        " ImageSequence=\"ORDERED\" Src=\"p.png\" TileCount=\"4\" TileColumns=\"2\">"
        "<EmitNormal xStart=\"-5~5\" yVelocity=\"1.5~2.5\" Acceleration=\"3\"/>"
        "<VisualStatic Alpha=\"10~20\" Scale=\"0.5\" Color=\"FF~0x00FF00\"/>"
        "<VisualSequence Index=\"0.25\" Alpha=\"7\"/><VisualSequence Index=\"0.0004\"/>"
        "<AlphaSequence Index=\"1\" Alpha=\"0\"/><ScaleSequence Index=\"0.5\" Scale=\"2\"/>"
        "<RotationSequence Index=\"0.5\" RotationDeg=\"90\"/><ColorSequence Index=\"0.5\" Color=\"255,0,0\"/>"
        "<VelocityRotation RotationOffsetDeg=\"45\"/><ExternalForce yForce=\"9.8\"/>"
        "<PointGravity xOrigin=\"5\" Acceleration=\"2\"/><ScrollBar ID=\"TAKEN_AS_EMITTER_ELEMENT\"/>"
        "</ParticleEmitter>"
        "<ParticleEmitter><EmitRing xOrigin=\"4\" yOrigin=\"6\" Radius=\"10\" Velocity=\"1~2\" Angle=\"30\"/>"
        "</ParticleEmitter>"
        "</ParticleEngine>"
        "<ParticleEmitter/>" // outside an engine: nothing
        "<ParticleEngine/></Layer>"); // no ID: dropped
    const auto items = Items(*c);
    ASSERT_EQ(items.size(), 1u);
    auto* engine = static_cast<CQGLayerItemParticleEngine*>(items[0]);
    EXPECT_EQ(engine->x, 3);
    EXPECT_TRUE(engine->running);
    // The attribute name 3DOnly starts with a digit, which standard XML does not allow, so the
    // element parser has to accept such names.
    EXPECT_TRUE(engine->threeDOnly);
    EXPECT_EQ(engine->engineLife, 900);
    CQGLayerItemParticleEmitter* e = engine->emitters;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 1);
    EXPECT_EQ(GetEmissionPeriod(e->emitRate), 50);
    EXPECT_EQ(e->particleLifeLow, 100);
    EXPECT_EQ(e->particleLifeHigh, 300);
    EXPECT_EQ(e->blend, 1);
    EXPECT_TRUE(e->tileOrder);
    EXPECT_EQ(e->tileColumns, 2);
    EXPECT_EQ(e->xStartLow, -5);
    EXPECT_EQ(e->xStartHigh, 5);
    EXPECT_FLOAT_EQ(e->velocityHigh.y, 2.5f);
    EXPECT_FLOAT_EQ(e->accelerationLow, 3.0f);
    EXPECT_FLOAT_EQ(e->accelerationHigh, 3.0f);
    EXPECT_EQ(e->alphaLow, 10);
    EXPECT_EQ(e->alphaHigh, 20);
    EXPECT_FLOAT_EQ(e->scaleHigh, 0.5f);
    // Hex colours work with and without 0x, and can form a range just as numbers do.
    EXPECT_EQ(e->colourLow, 0xFF);
    EXPECT_EQ(e->colourHigh, 0xFF00);
    ASSERT_EQ(e->visualKeys.size(), 2u);
    // Index is a fraction that is stored in thousandths: 0.25 gives 250, 1 gives 1000, and 0.0004
    // gives 0.4, which is cut to 0.
    EXPECT_EQ(e->visualKeys[0]->life, 250);
    EXPECT_EQ(e->visualKeys[0]->alpha, 7);
    EXPECT_EQ(e->visualKeys[1]->life, 0);
    // A key without a Color is white.
    EXPECT_EQ(e->visualKeys[1]->colour, 0xFFFFFF);
    ASSERT_EQ(e->alphaKeys.size(), 1u);
    EXPECT_EQ(e->alphaKeys[0]->life, 1000);
    EXPECT_EQ(e->alphaKeys[0]->alpha, 0);
    ASSERT_EQ(e->scaleKeys.size(), 1u);
    EXPECT_FLOAT_EQ(e->scaleKeys[0]->scale, 2.0f);
    ASSERT_EQ(e->rotationKeys.size(), 1u);
    EXPECT_FLOAT_EQ(e->rotationKeys[0]->rotation, 90.0f);
    ASSERT_EQ(e->colourKeys.size(), 1u);
    EXPECT_EQ(e->colourKeys[0]->colour, 0xFF);
    EXPECT_TRUE(e->velocityRotation);
    EXPECT_FLOAT_EQ(e->rotationOffset, 45.0f);
    EXPECT_FLOAT_EQ(e->externalForce.y, 9.8f);
    EXPECT_EQ(e->gravityXOrigin, 5);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(e->next->shape, 1);
    // A ring keeps its origin in the start fields that EmitNormal uses for its range, so xOrigin 4
    // lands in xStartLow.
    EXPECT_EQ(e->next->xStartLow, 4);
    EXPECT_EQ(e->next->yStartLow, 6);
    EXPECT_EQ(e->next->radius, 10);
    EXPECT_FLOAT_EQ(e->next->velocityHigh.x, 2.0f);
    // The chain ends here: the emitter placed outside the engine is not linked to it.
    EXPECT_EQ(e->next->next, nullptr);
}

} // namespace
