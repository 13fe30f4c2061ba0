// The desktop SDK settings: a build resource ("Flintbox/DesktopSdk", JSON under content/resources/) that
// scripts the outcomes of the SDK stand-ins for a desktop run, so the kit's start-up runs as on a phone:
// consent asked and granted, the mediation SDK started, ads loaded after a frame or two, rewarded ads
// paying. Tests script other outcomes on the stand-ins directly.
//
// Format: one object per stand-in, keyed by its SDK name ("consent", "mediation", "publisherPlugin",
// "headerBidding", "analytics", "crashReporter", "attribution", "anrWatchdog", "notifications", "review",
// "haptics", "inGameAds"); each may hold "scripts", an object of operation name to
//   {"timing": "now" | "later" | "never", "frames": N (later only, at least 1), "success": true | false}
// (missing members keep the stand-in's default: now, success), plus these values:
//   consent.statusAfterUpdate ("Unknown", "NotRequired", "Required", "Obtained"), mediation.countryCode,
//   mediation.revenue, mediation.tablet, publisherPlugin.advertisingId, headerBidding.pricePoint,
//   inGameAds.balanceSats.
// One more entry, "callLog", sets the stand-ins' call store: {"capacity": N} keeps the newest N calls
// (0 to 1000000, or "unbounded"); without it the store keeps platform::SdkCallLog::kDefaultCapacity.
// A bad entry is logged as an error naming its place and skipped; the rest still applies. Only the default
// stand-ins (platform::Sdk::StandIns()) are scripted; a real SDK set with Sdk::Set is left alone.
// Main thread.
#pragma once

#include <string>
#include <string_view>

// Applies a settings text; false when it is not a JSON object or an entry was bad (logged).
bool ApplySdkStandInSettings(std::string_view aText, std::string_view aWhere);

// Loads "Flintbox/DesktopSdk" through the content's resources and applies it; true when the resource is
// absent (nothing to script).
bool ApplyDesktopSdkSettings();
