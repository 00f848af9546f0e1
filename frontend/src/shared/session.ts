// What every view that calls the host decides from a refusal.
import { matchesErrorCode } from '../host/invoke';

/** The session is gone: the service said it expired, or there is none. */
export const isSessionLost = (failure: unknown): boolean =>
  matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED');
