// Checks of the sign-in and contact-binding forms. The dialogs send the
// normalised destination, never the typed text.

export const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/u;
export const PHONE_PATTERN = /^[0-9]{9,15}$/u;
export const VERIFICATION_CODE_PATTERN = /^[0-9]{6,9}$/u;

export type ContactMethod = 'email' | 'phone' | (string & {});

export function normalizeContactDestination(method: ContactMethod, value: string): string {
  const trimmed = value.trim();
  return method === 'email' ? trimmed.toLowerCase() : trimmed.replace(/[^0-9]/gu, '');
}

export function isValidContactDestination(method: ContactMethod, value: string): boolean {
  const normalized = normalizeContactDestination(method, value);
  return (method === 'email' ? EMAIL_PATTERN : PHONE_PATTERN).test(normalized);
}

/** Keeps the first nine ASCII digits: applied on every keystroke of a code field. */
export function sanitizeVerificationCode(text: string): string {
  return text.replace(/[^0-9]/gu, '').slice(0, 9);
}

export function isValidVerificationCode(code: string): boolean {
  return VERIFICATION_CODE_PATTERN.test(code);
}
