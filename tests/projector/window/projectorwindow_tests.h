#pragma once

// The projector control window, tested as the user meets it: offscreen on a
// 1920 x 1080 screen, with real key and mouse events, inside the running
// program (pattern window, projector link) and against the fake projector on
// 127.0.0.1. Every test gets a freshly made window.

#include "fakeprojector.h"

#include "projector/window/cwindjvcprojectorcontrol.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QWindow;

// Types text key by key into a window, as the platform delivers it.
void typeKeys(QWindow *window, const QString &text);

class TstProjectorWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Controls (tst_layout.cpp)
    void controlsMatchTheLayoutTable_data();
    void controlsMatchTheLayoutTable();
    void stateAfterOpening();
    void legendsAndKeyHelpKeepTheirBlanks();
    void irisPopupAndProjectorList();
    void passwordShowsBulletsExceptWhileEdited();
    void triangleClicksChooseTheWidth_data();
    void triangleClicksChooseTheWidth();

    // Frame, folding, title, log, reports (tst_frame.cpp)
    void foldsAndUnfoldsWithActivation_data();
    void foldsAndUnfoldsWithActivation();
    void foldsToATitleLineWithoutWindowManager();
    void logRows_data();
    void logRows();
    void logAppendsAtTheEndWhereverTheCursorIs();
    void outOfWayTops_data();
    void outOfWayTops();
    void clearOfTheMenuBar_data();
    void clearOfTheMenuBar();
    void placesOnScreen_data();
    void placesOnScreen();
    void placesKeepTheFrameOnEveryScreen();
    void placesOnMonitors_data();
    void placesOnMonitors();
    void usersSidewaysMoveStays();
    void staysClearOfTheWindowedMenuBar();
    void comesBackWhereItStood_data();
    void comesBackWhereItStood();
    void reports_data();
    void reports();
    void closeBoxHidesWhileRunning();
    void closeWhileQuitting();
    void surfaceClickGivesTheKeysToTheWindow();
    void controllerItemGivesTheKeysToTheWindow();
    void shownWritesNoErrorReport();

    // Zone cursor, nudges, marks (tst_zones.cpp)
    void selectWraps_data();
    void selectWraps();
    void padButtons_data();
    void padButtons();
    void adjustClampsAndUploads();
    void wholePanelMovesEveryPoint();
    void colourButtonsRecolourAndKeepMarks();
    void marksAndInterpolation();
    void interpolationWithoutClickSoundStillUploads();
    void zeroAndVouch();

    // Key map (tst_keys.cpp)
    void keyMap_data();
    void keyMap();
    void keysFromFieldsNeverRunTheMap_data();
    void keysFromFieldsNeverRunTheMap();
    void typedKeysRouteToTheWindow();
    void fieldsKeepTheirKeys_data();
    void fieldsKeepTheirKeys();
    void tabVisitsTheFieldsInSight_data();
    void tabVisitsTheFieldsInSight();
    void tabLeadsBackFromEveryField_data();
    void tabLeadsBackFromEveryField();
    void tabFromTheListsLastCell_data();
    void tabFromTheListsLastCell();
    void listKeysStayInTheList_data();
    void listKeysStayInTheList();
    void emptyRowsMarkerTakesNoTyping();
    void listSpaceLeavesTheShaMark();
    void tappedAlt_data();
    void tappedAlt();
    void menusFromTheControlWindow_data();
    void menusFromTheControlWindow();
    void keyHelpRoutes_data();
    void keyHelpRoutes();

    // Commands and uploads against the fake projector (tst_endtoend.cpp)
    void connectAndGetByTyping();
    void nudgesReachTheProjector_data();
    void nudgesReachTheProjector();
    void quickNudgesToASlowProjectorAllArrive();
    void uploadToProjectorSendsRedThenBlue();
    void blueUploadFollowsTheLastPress();
    void commandsSendTheirBytesOnce_data();
    void commandsSendTheirBytesOnce();
    void standbyIsSentTwice();
    void getGammaIsBoundButNeverShown();
    void irisPopupSendsTheAperture_data();
    void irisPopupSendsTheAperture();
    void connectWhileBusyStillCopiesTheFields();
    void onlyTheLoopbackAddressIsDialled();
    void choosingAnotherProjectorEndsTheExchange_data();
    void choosingAnotherProjectorEndsTheExchange();
    void typedFieldsNamingAnotherProjector_data();
    void typedFieldsNamingAnotherProjector();
    void choosingTheRowInUseAgain();
    void failuresSayWhatHappened_data();
    void failuresSayWhatHappened();

    // Dialogs and warnings give the keys back (tst_dialogs.cpp)
    void dialogsGiveTheKeysBack_data();
    void dialogsGiveTheKeysBack();
    void savePreferencesWarningGivesTheKeysBack();
    void hiddenWindowsGiveTheKeysBack_data();
    void hiddenWindowsGiveTheKeysBack();
    void aboutWindowHandsTheKeysOverBeforeItGoes_data();
    void aboutWindowHandsTheKeysOverBeforeItGoes();
    void minimisedByTheWindowManager_data();
    void minimisedByTheWindowManager();

private:
    cWindJVCprojectorControl *w() const;
    // Shows the window and makes it the active one (unfolded).
    void showActive();
    // Makes the pattern window active, so that this window folds.
    void activatePatternWindow();
    // Sets the link up to talk to the fake projector.
    void useFake(const FakeProjector::Script &script = {});
    // Waits until the link is idle and the fake has seen n connections.
    bool waitForConnections(int n, int timeoutMs = 5000);
    QString logOf() const;

    std::unique_ptr<FakeProjector> m_fake;
    int m_beeps = 0;
    int m_sounds = 0;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    bool m_useModifierSeam = false;
};
