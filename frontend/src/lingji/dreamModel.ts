// The dream text check before a save: the host's rule, with one field error
// per cause so the user learns which one to mend.
import type { ToolRecordBase } from './recordRules';

export const DREAM_MIN_UNITS = 10;
export const DREAM_MAX_UNITS = 800;

export interface DreamRecord extends ToolRecordBase {
  dreamContent: string;
  updatedAt?: string | null;
}

export type DreamCheck = { ok: true; text: string } | { ok: false; error: 'short' | 'long' | 'control' };

/** C0 controls other than tab, line feed and carriage return, and DEL. */
function refusedControl(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if ((unit < 0x20 && unit !== 0x09 && unit !== 0x0a && unit !== 0x0d) || unit === 0x7f) return true;
  }
  return false;
}

export function checkDream(typed: string): DreamCheck {
  const text = typed.trim();
  if (text.length < DREAM_MIN_UNITS) return { ok: false, error: 'short' };
  if (text.length > DREAM_MAX_UNITS) return { ok: false, error: 'long' };
  if (refusedControl(text)) return { ok: false, error: 'control' };
  return { ok: true, text };
}

export function dreamErrorText(error: 'short' | 'long' | 'control', t: (key: string, options?: Record<string, unknown>) => string): string {
  if (error === 'short') return t('jiemeng:emptyDream');
  if (error === 'long') return t('jiemeng:dreamContentTooLong', { max: DREAM_MAX_UNITS, count: DREAM_MAX_UNITS });
  return t('lingji.dream.invalidCharacters');
}
