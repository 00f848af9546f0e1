// The singular forms of every workspace's counted texts, gathered like the
// desktop table's rows.
import { AUTH_SINGULARS } from '../account/authRows';
import { ACADEMY_SINGULARS } from '../academy/academyRows';
import { CALENDAR_SINGULARS } from '../calendar/calendarRows';
import { CASTING_SINGULARS } from '../divination/castingRows';
import { DIVINATION_SINGULARS } from '../divination/divinationRows';
import type { SingularRow } from '../i18n/desktopRow';
import { FEEDBACK_SINGULARS } from '../feedback/feedbackRows';
import { FRAME_SINGULARS } from '../i18n/frameRows';
import { BAZI_SINGULARS } from '../bazi/baziRows';
import { BIOMETRIC_SINGULARS } from '../lingji/biometric/biometricRows';
import { CHENGGU_SINGULARS } from '../lingji/chengguRows';
import { KLINE_SINGULARS } from '../lingji/klineRows';
import { LINGJI_SINGULARS } from '../lingji/lingjiRows';
import { MATCHING_SINGULARS } from '../lingji/matchingRows';
import { TAOHUA_SINGULARS } from '../lingji/taohuaRows';
import { REPORT_ARCHIVE_SINGULARS } from '../reports/reportArchiveRows';
import { REPORT_CREDIT_SINGULARS } from '../reports/reportCommonRows';
import { EDITOR_SINGULARS } from './editorRows';

export const SINGULAR_ROWS: readonly SingularRow[] = [
  ...FRAME_SINGULARS,
  ...EDITOR_SINGULARS,
  ...AUTH_SINGULARS,
  ...REPORT_ARCHIVE_SINGULARS,
  ...DIVINATION_SINGULARS,
  ...CASTING_SINGULARS,
  ...CALENDAR_SINGULARS,
  ...ACADEMY_SINGULARS,
  ...LINGJI_SINGULARS,
  ...MATCHING_SINGULARS,
  ...BIOMETRIC_SINGULARS,
  ...TAOHUA_SINGULARS,
  ...KLINE_SINGULARS,
  ...CHENGGU_SINGULARS,
  ...BAZI_SINGULARS,
  ...REPORT_CREDIT_SINGULARS,
  ...FEEDBACK_SINGULARS,
];
