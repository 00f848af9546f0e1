// Older feature texts still carry the short product name and its web address;
// outside Chinese they are shown under the product's name.
import { WEBSITE_ORIGIN } from '../host/config';
import type { SupportedLanguage } from './languages';

/** The short name's web address as it appears in older texts. */
export const SHORT_NAME_WEB_ADDRESS = 'https://www.zuvo.com';
/** The product web site that replaces it. */
export const PRODUCT_WEB_ADDRESS = WEBSITE_ORIGIN;

const PRODUCT_NAME = 'Tevrando';

// JavaScript's \b (without the u flag) treats exactly ASCII letters, digits
// and "_" as word characters, so "Zuvoria" and "zuvo" stay as they are.
const UPPER_SHORT_NAME = /\bZUVO\b/g;
const SHORT_NAME = /\bZuvo\b/g;

/** Replaces product words in a text for the given language; any other value is returned unchanged. */
export function normalizeBrandNames(value: string, language: SupportedLanguage): string;
export function normalizeBrandNames(value: unknown, language: SupportedLanguage): unknown;
export function normalizeBrandNames(value: unknown, language: SupportedLanguage): unknown {
  if (typeof value !== 'string' || language === 'zh-Hans' || language === 'zh-Hant') return value;
  let text = value
    .replace(UPPER_SHORT_NAME, PRODUCT_NAME)
    .replace(SHORT_NAME, PRODUCT_NAME)
    .replaceAll(SHORT_NAME_WEB_ADDRESS, PRODUCT_WEB_ADDRESS);
  if (language === 'ja') text = text.replaceAll('岚穹', PRODUCT_NAME);
  if (language === 'ko') text = text.replaceAll('람궁', PRODUCT_NAME).replaceAll('롬궁', PRODUCT_NAME);
  return text;
}
