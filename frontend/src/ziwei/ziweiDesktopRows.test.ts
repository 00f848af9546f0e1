import { describe, expect, it } from 'vitest';
import { FRAME_ROWS } from '../i18n/frameRows';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import { ZIWEI_DESKTOP_ROWS } from './ziweiDesktopRows';

const texts = (key: string) => [...FRAME_ROWS, ...ZIWEI_DESKTOP_ROWS].find(([rowKey]) => rowKey === key)?.slice(1) ?? [];

// The words each language uses to ask the user to try again.
const TRY_AGAIN = ['，请稍后重试', '，請稍後再試', ' Try again.', ' Inténtalo otra vez.', '。再試行してください。', ' 다시 시도하세요.', ' โปรดลองอีกครั้ง'];

describe('the chart image export failure', () => {
  it('reads as written in English', () => {
    expect(texts('ziweiDesktop.exportPngFailed')[2]).toBe('Could not export the chart image. Try again.');
  });

  it.each(SUPPORTED_LANGUAGES.map((code, index) => [code, index] as const))('asks to try again as the bazi export does in %s', (_code, index) => {
    expect(texts('canvas.exportFailed')[index]?.endsWith(TRY_AGAIN[index] ?? '-')).toBe(true);
    expect(texts('ziweiDesktop.exportPngFailed')[index]?.endsWith(TRY_AGAIN[index] ?? '-')).toBe(true);
  });
});
