// Page-side shapes of the sign-in commands' replies and of the dialog itself.
// The generated command table types these replies as `unknown`; the dialog
// casts at the call site.

/** Reply of `desktop_auth_capabilities`. */
export interface AuthCapabilities {
  desktopQrLogin: boolean;
}

/** Reply of `begin_qr_login`: what the page needs to draw the code; never the browser secret. */
export interface PublicQrLoginSession {
  expiresAt: string;
  pollIntervalMs: number;
  qrPayload: string;
  sessionId: string;
}

/** Reply of `poll_qr_login`. */
export interface QrLoginStatusUpdate {
  displayName: string | null;
  expiresAt: string;
  signedIn: boolean;
  status: string;
}

/** Reply of `send_login_code`. */
export interface CodeDispatchSummary {
  cooldownSeconds: number;
}

/** Reply of `login_with_code`. */
export interface SessionSummary {
  displayName: string | null;
  signedIn: boolean;
}

export type CodeMethod = 'email' | 'phone';
export type AuthTab = 'qr' | CodeMethod;

export type QrPhase = 'checking' | 'preview' | 'unavailable' | 'pending' | 'scanned' | 'success' | 'expired' | 'rejected';

export interface AuthDialogProps {
  /** Hides the dialog. */
  onClose: () => void;
  /** The user is signed in; the display name, or null when the service gave none. */
  onSignedIn: (displayName: string | null) => void;
}
