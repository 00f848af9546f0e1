// The `desktop` namespace: one row per key with its text in every language,
// so a key's seven texts are written (and reviewed) side by side.
import { AUTH_ROWS } from '../account/authRows';
import { ACCOUNT_ROWS } from '../account/accountRows';
import { EDITOR_ROWS } from './editorRows';
import type { DesktopRow } from '../i18n/desktopRow';
import { BAZI_CANVAS_ROWS } from '../bazi/baziRows';
import { DIVINATION_ROWS } from '../divination/divinationRows';
import { CASTING_ROWS } from '../divination/castingRows';
import { QIMEN_DESKTOP_ROWS } from '../divination/qimen/qimenTexts';
import { INSPECTOR_ROWS } from '../bazi/inspector/inspectorRows';
import { FRAME_ROWS } from '../i18n/frameRows';
import { MESSAGE_ROWS } from '../messages/messageRows';
import { LINGJI_ROWS } from '../lingji/lingjiRows';
import { MATCHING_ROWS } from '../lingji/matchingRows';
import { BIOMETRIC_DESKTOP_ROWS } from '../lingji/biometric/biometricRows';
import { TAOHUA_DESKTOP_ROWS } from '../lingji/taohuaRows';
import { KLINE_DESKTOP_ROWS } from '../lingji/klineRows';
import { CHENGGU_DESKTOP_ROWS } from '../lingji/chengguRows';
import { FEEDBACK_DESKTOP_ROWS } from '../feedback/feedbackRows';
import { ACADEMY_ROWS } from '../academy/academyRows';
import { NOTES_ROWS } from '../bazi/notes/notesRows';
import { REPORT_CHAT_ROWS } from '../reports/reportChatRows';
import { BAZI_REPORT_ROWS } from '../reports/baziReportRows';
import { REPORT_ARCHIVE_ROWS } from '../reports/reportArchiveRows';
import { CALENDAR_ROWS } from '../calendar/calendarRows';
import { REGION_ROWS } from '../calendar/regionRows';
import { ZIWEI_DESKTOP_ROWS } from '../ziwei/ziweiDesktopRows';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';

export type { DesktopRow };

// Workspace folders add their row lists here as their views arrive.
export const DESKTOP_TRANSLATION_ROWS: readonly DesktopRow[] = [...FRAME_ROWS, ...EDITOR_ROWS, ...BAZI_CANVAS_ROWS, ...INSPECTOR_ROWS, ...AUTH_ROWS, ...ACCOUNT_ROWS, ...MESSAGE_ROWS, ...FEEDBACK_DESKTOP_ROWS, ...NOTES_ROWS, ...REPORT_CHAT_ROWS, ...BAZI_REPORT_ROWS, ...REPORT_ARCHIVE_ROWS, ...DIVINATION_ROWS, ...CASTING_ROWS, ...QIMEN_DESKTOP_ROWS, ...REGION_ROWS, ...CALENDAR_ROWS, ...ACADEMY_ROWS, ...ZIWEI_DESKTOP_ROWS, ...LINGJI_ROWS, ...MATCHING_ROWS, ...BIOMETRIC_DESKTOP_ROWS, ...TAOHUA_DESKTOP_ROWS, ...KLINE_DESKTOP_ROWS, ...CHENGGU_DESKTOP_ROWS];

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
