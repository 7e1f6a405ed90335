#pragma once

/** Hears the USB link: the frames of its open channel and the channel's opening and end. Message thread. */
class UsbLinkDelegateListener
{
public:
    /** The payload of a type 104 frame. */
    virtual void dataReceived (const void* data, int size) = 0;

    /** A channel opened. */
    virtual void connected() = 0;

    /** The channel ended or its device went away; may come twice for one end. */
    virtual void disconnected() = 0;

protected:
    ~UsbLinkDelegateListener() = default;
};
