// Decisions of the sign-in dialog that do not need React: the QR phase of a
// poll answer, the code's remaining time, the form's error texts and the
// focus trap's next stop.
import type { QrLoginStatusUpdate, QrPhase } from './authTypes';

export const DESKTOP_HOST_REQUIRED = 'DESKTOP_HOST_REQUIRED';

/** The phases in which a code is on screen, counted down and polled. */
export function isWaitingPhase(phase: QrPhase): boolean {
  return phase === 'pending' || phase === 'scanned';
}

/**
 * The phase a poll answer leads to. Only an answer that signed the user in
 * shows success: "approved" or "consumed" without a session means the code was
 * used up elsewhere (or its consume failed), so it reads as expired and can be
 * retried.
 */
export function phaseForUpdate(update: Pick<QrLoginStatusUpdate, 'signedIn' | 'status'>): QrPhase {
  if (update.signedIn === true) return 'success';
  switch (update.status) {
    case 'pending':
    case 'scanned':
    case 'rejected':
      return update.status;
    default:
      return 'expired';
  }
}

/** Whole seconds from `nowMs` to `expiresAt`, rounded up, never below 0; null when it is no date-time. */
export function secondsUntil(expiresAt: string, nowMs: number): number | null {
  const end = Date.parse(expiresAt);
  if (Number.isNaN(end)) return null;
  return Math.max(0, Math.ceil((end - nowMs) / 1000));
}

/** 299 → "4:59". */
export function formatRemaining(seconds: number): string {
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

const FALLBACK_POLL_MS = 2000;

/** Wait before the next poll; a failed poll waits at least two seconds. */
export function pollDelay(intervalMs: number, afterFailure: boolean): number {
  // The host checks the interval; a value that is no positive number must still not poll in a tight loop.
  const interval = Number.isFinite(intervalMs) && intervalMs > 0 ? intervalMs : FALLBACK_POLL_MS;
  return afterFailure ? Math.max(FALLBACK_POLL_MS, interval) : interval;
}

/** A message of the code form: a translation key, or a text shown as it stands. */
export type FormMessage = { readonly key: string } | { readonly text: string };

const ERROR_KEYS: Readonly<Record<string, string>> = {
  [DESKTOP_HOST_REQUIRED]: 'auth.form.desktopOnly',
  CODE_DISPATCH_IN_PROGRESS: 'auth.form.alreadySending',
  CODE_DISPATCH_NETWORK_ERROR: 'auth.form.networkError',
  INVALID_EMAIL: 'auth.form.invalidEmail',
  INVALID_PHONE: 'auth.form.invalidPhone',
  INVALID_VERIFICATION_CODE: 'auth.form.invalidCode',
  LOGIN_IN_PROGRESS: 'auth.form.alreadySigningIn',
  LOGIN_NETWORK_ERROR: 'auth.form.networkError',
};

// A rejection may carry any value; anything but null and undefined is shown as
// its text. A value that cannot be turned into text has nothing to show.
function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (failure === null || failure === undefined) return '';
  try {
    return String(failure);
  } catch {
    return '';
  }
}

/**
 * The form's message for a failure: known codes by equality only (a code with
 * ":detail" is server text), any other text as it stands (white space
 * included), the fallback key only when there is no text at all.
 */
export function formMessageFor(failure: unknown, fallbackKey: string): FormMessage {
  const text = failureText(failure);
  const key = Object.hasOwn(ERROR_KEYS, text) ? ERROR_KEYS[text] : undefined;
  if (key) return { key };
  return text === '' ? { key: fallbackKey } : { text };
}

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]',
].join(', ');

function isHidden(element: HTMLElement): boolean {
  if (element.closest('[hidden], [aria-hidden="true"], [inert]')) return true;
  const style = getComputedStyle(element);
  return style.display === 'none' || style.visibility === 'hidden';
}

/** The elements Tab stops at inside `container`, in document order. */
export function focusableWithin(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) => element.getAttribute('tabindex') !== '-1' && !(element as HTMLButtonElement).disabled && !isHidden(element),
  );
}

/**
 * Where Tab (or Shift+Tab when `backwards`) must move the focus to keep it in
 * the dialog, or null when the browser's own move stays inside. The dialog
 * element itself counts as outside its list, so Shift+Tab from it wraps too.
 */
export function trapTarget(dialog: HTMLElement, active: Element | null, backwards: boolean): HTMLElement | null {
  const items = focusableWithin(dialog);
  const first = items[0];
  const last = items[items.length - 1];
  if (!first || !last) return dialog;
  const inside = active !== null && active !== dialog && dialog.contains(active);
  if (backwards) return !inside || active === first ? last : null;
  return !inside || active === last ? first : null;
}
