#pragma once
// Addresses of the maker's web pages, opened in the user's browser from the Help menu and the
// about box, and of the public map service. One place, so that a move of the maker's site is one
// edit.
#include <QString>

inline QString VellcrestHomeUrl()
{
    return QStringLiteral("https://www.vellcrest.co.jp/");
}

inline QString TallyholdPageUrl()
{
    return QStringLiteral("https://www.vellcrest.co.jp/Tallyhold_free/");
}

// The maker's update news, published as a feed on a public web-feed service.
inline QString UpdateNewsFeedUrl()
{
    return QStringLiteral("https://feeds.feedburner.com/vellcrest-news");
}

inline QString InquiryPageUrl()
{
    return QStringLiteral("https://www.vellcrest.co.jp/mail.htm");
}

// The map service's secure address; the place page of an address is this followed by
// "/maps/place/" and the address.
inline QString MapServiceUrl()
{
    return QStringLiteral("https://www.google.com");
}
