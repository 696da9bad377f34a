#pragma once

/// The screen: the display modes it offers, the switch between them, and the stream of window events.
///
/// Each platform derives its own display from this class. The mode list is built once by the
/// platform's constructor and only shrinks afterwards: a mode that failed to switch is removed for
/// good, its slot left empty so that the indexes of the others stay stable.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

struct WindowEvent;

/// One display mode offered by a display.
struct DisplayResolution {
    std::string name;    ///< shown in the video-format menu
    int width = 0;       ///< pixels
    int height = 0;      ///< pixels
    int refreshRate = 0; ///< Hz; 0 when the display does not report it
};

class DisplayDevice {
public:
    DisplayDevice() = default;
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;
    virtual ~DisplayDevice() = default;

    virtual bool isValid() const = 0;
    /// True while a window event is waiting; takes nothing from the queue.
    virtual bool hasPendingEvent() = 0;
    /// Takes one platform event and fills the event record. False when it gave no event for the game.
    virtual bool getEvent(WindowEvent& event) = 0;

    /// Size of the current mode; 640 x 480 while no mode is current.
    int getWidth() const;
    int getHeight() const;

    void setRequestedSize(int width, int height);
    int getRequestedWidth() const { return requestedWidth; }
    int getRequestedHeight() const { return requestedHeight; }

    int getResolutionCount() const { return static_cast<int>(resolutions.size()); }
    /// The mode at an index; null outside the list and for a mode that failed.
    const DisplayResolution* getResolution(int index) const;
    int getCurrentResolution() const { return currentResolution; }
    int getDefaultResolution() const { return defaultResolution; }

    /// Switches to a mode. A mode that fails to switch is dropped from the list and never tried again.
    bool setResolution(int index);
    /// Switches back to the mode in use at start-up; on failure the current index is kept.
    bool setDefaultResolution();
    /// Index of the first mode whose name equals the text exactly, -1 when none.
    int findResolution(std::string_view name) const;
    bool isValidResolution(int index) const;

protected:
    /// Switches the screen to a listed mode; called only by setResolution.
    virtual bool applyResolution(int index) = 0;
    /// Switches back to the start-up mode: by default through setResolution of the default index.
    virtual bool applyDefaultResolution();

    /// For the platform's constructor: takes the list and marks the mode in use at start-up.
    void storeResolutions(std::vector<std::unique_ptr<DisplayResolution>> list, int index);

private:
    int requestedWidth = 640;
    int requestedHeight = 480;
    int defaultResolution = -1;
    int currentResolution = -1;
    std::vector<std::unique_ptr<DisplayResolution>> resolutions;
};

} // namespace vorlak
