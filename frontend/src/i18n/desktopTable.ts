// The `desktop` namespace: one row per key with its text in every language,
// so a key's seven texts are written (and reviewed) side by side.
import { AUTH_ROWS } from '../account/authRows';
import { EDITOR_ROWS } from '../app/editorRows';
import type { DesktopRow } from './desktopRow';
import { BAZI_CANVAS_ROWS } from '../bazi/baziRows';
import { DIVINATION_ROWS } from '../divination/divinationRows';
import { CASTING_ROWS } from '../divination/castingRows';
import { INSPECTOR_ROWS } from '../bazi/inspector/inspectorRows';
import { FRAME_ROWS } from './frameRows';
import { MESSAGE_ROWS } from '../messages/messageRows';
import { NOTES_ROWS } from '../bazi/notes/notesRows';
import { REPORT_CHAT_ROWS } from '../reports/reportChatRows';
import { REPORT_CREDIT_ROWS } from '../reports/reportCreditRows';
import { CALENDAR_ROWS } from '../calendar/calendarRows';
import { REGION_ROWS } from '../calendar/regionRows';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';

export type { DesktopRow };

// Workspace folders add their row lists here as their views arrive.
export const DESKTOP_TRANSLATION_ROWS: readonly DesktopRow[] = [...FRAME_ROWS, ...EDITOR_ROWS, ...BAZI_CANVAS_ROWS, ...INSPECTOR_ROWS, ...AUTH_ROWS, ...MESSAGE_ROWS, ...NOTES_ROWS, ...REPORT_CHAT_ROWS, ...REPORT_CREDIT_ROWS, ...DIVINATION_ROWS, ...CASTING_ROWS, ...REGION_ROWS, ...CALENDAR_ROWS];

/** The table's column for one language index (0 = zh-Hans … 6 = th): key → text. */
export function desktopTranslations(languageIndex: number, rows: readonly DesktopRow[] = DESKTOP_TRANSLATION_ROWS): Record<string, string> {
  const out: Record<string, string> = {};
  for (const row of rows) {
    const text = row[languageIndex + 1];
    if (text !== undefined) out[row[0]] = text;
  }
  return out;
}

export type DesktopResources = Readonly<Record<SupportedLanguage, { readonly desktop: Record<string, string> }>>;

/** The library's initial resources: the `desktop` namespace of every language. */
export const DESKTOP_RESOURCES: DesktopResources = Object.fromEntries(
  SUPPORTED_LANGUAGES.map((code, index) => [code, { desktop: desktopTranslations(index) }]),
) as Record<SupportedLanguage, { desktop: Record<string, string> }>;
