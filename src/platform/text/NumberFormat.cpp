/*
 * Picks the separator with a single switch and keeps no state, so the result depends on the
 * language argument alone.
 */
#include "platform/text/NumberFormat.h"

char DecimalSeparator(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::French:
    case SystemLanguage::German:
    case SystemLanguage::Italian:
    case SystemLanguage::Polish:
    case SystemLanguage::Portuguese:
    case SystemLanguage::Russian:
    case SystemLanguage::Spanish:
    case SystemLanguage::Ukrainian:
    case SystemLanguage::Belarusian:
    case SystemLanguage::Czech:
    case SystemLanguage::Danish:
    case SystemLanguage::Dutch:
    case SystemLanguage::Finnish:
    case SystemLanguage::Greek:
    case SystemLanguage::Hungarian:
    case SystemLanguage::Indonesian:
    case SystemLanguage::Norwegian:
    case SystemLanguage::Romanian:
    case SystemLanguage::Slovak:
    case SystemLanguage::Swedish:
    case SystemLanguage::Turkish:
    case SystemLanguage::Vietnamese:
      return ',';
    // A language without a case above gets the point, and so does a newly added enum value until
    // it joins the comma group.
    default:
      return '.';
  }
}
