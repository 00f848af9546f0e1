// The sign-in and registration dialog: QR code, e-mail code and phone code.
// The host keeps the token and the QR browser secret; the dialog only learns
// whether the user is signed in and the display name.
import { QRCodeSVG } from 'qrcode.react';
import { useEffect, useLayoutEffect, useRef, useState, type FormEvent, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import {
  beginQrLogin,
  cancelQrLogin,
  desktopAuthCapabilities,
  loginWithCode,
  openLegalDocument,
  pollQrLogin,
  sendLoginCode,
} from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { LegalDocument } from '../host/types';
import { isValidContactDestination, isValidVerificationCode, normalizeContactDestination, sanitizeVerificationCode } from '../host/validators';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { isTabKey } from '../shared/keys';
import {
  DESKTOP_HOST_REQUIRED,
  formatRemaining,
  formMessageFor,
  isWaitingPhase,
  phaseForUpdate,
  pollDelay,
  secondsUntil,
  trapTarget,
  type FormMessage,
} from './authModel';
import type {
  AuthCapabilities,
  AuthDialogProps,
  AuthTab,
  CodeDispatchSummary,
  CodeMethod,
  PublicQrLoginSession,
  QrLoginStatusUpdate,
  QrPhase,
  SessionSummary,
} from './authTypes';

export type { AuthDialogProps } from './authTypes';

const TABS: readonly AuthTab[] = ['qr', 'email', 'phone'];
const PHONE_DIGITS = 15;
const QR_SIZE = 184;

/** The latest value, readable from timers and answers without restarting effects. */
function useLatest<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

const displayNameOf = (reply: { displayName?: unknown } | undefined): string | null =>
  typeof reply?.displayName === 'string' ? reply.displayName : null;

export function AuthDialog({ onClose, onSignedIn }: AuthDialogProps) {
  const { t } = useTranslation();
  const locale = useCurrentLanguage();
  const [tab, setTab] = useState<AuthTab>('phone');
  const [consent, setConsent] = useState(false);
  const dialogRef = useRef<HTMLElement>(null);
  const callbacks = useLatest({ onClose, onSignedIn });
  const open = useRef(false);

  useEffect(() => {
    open.current = true;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const frame = requestAnimationFrame(() => dialogRef.current?.focus());
    const onKeyDown = (event: KeyboardEvent) => {
      const dialog = dialogRef.current;
      if (!dialog) return;
      if (event.key === 'Escape') {
        // Escape during an input method's composition only ends the composition.
        if (event.isComposing || event.keyCode === 229) return;
        event.preventDefault();
        callbacks.current.onClose();
      } else if (isTabKey(event)) {
        const target = trapTarget(dialog, document.activeElement, event.shiftKey);
        if (target) {
          event.preventDefault();
          target.focus();
        }
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      open.current = false;
      cancelAnimationFrame(frame);
      document.removeEventListener('keydown', onKeyDown);
      if (previous?.isConnected) previous.focus();
    };
  }, [callbacks]);

  // A sign-in the host completed is always reported, also when its answer
  // arrives after the user moved on; the dialog then has nothing left to do.
  const finishSignIn = (name: string | null) => {
    callbacks.current.onSignedIn(name);
    if (open.current) callbacks.current.onClose();
  };
  const reportQrSignIn = (name: string | null) => callbacks.current.onSignedIn(name);

  const chooseTab = (next: AuthTab) => {
    if (next === tab) return;
    // Via the QR tab the code form starts afresh, consent included.
    if (next === 'qr') setConsent(false);
    setTab(next);
  };

  return (
    <div
      className="auth-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <section
        ref={dialogRef}
        className="auth-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="auth-dialog-title"
        aria-describedby="auth-dialog-detail"
        tabIndex={-1}
        data-tab={tab}
      >
        <button type="button" className="auth-close" aria-label={t('auth.close')} onClick={onClose}>
          ×
        </button>
        <header className="auth-header">
          <span className="auth-brand-mark" aria-hidden="true">
            岚
          </span>
          <div className="auth-heading">
            <p className="auth-eyebrow">{t('auth.eyebrow').toLocaleUpperCase(locale)}</p>
            <p className="auth-title">{t('auth.title')}</p>
          </div>
        </header>
        <div className="auth-tabs" role="group" aria-label={t('auth.method.label')}>
          {TABS.map((name) => (
            <button
              key={name}
              type="button"
              className="auth-tab"
              data-tab={name}
              aria-pressed={tab === name}
              onClick={() => chooseTab(name)}
            >
              {t(`auth.method.${name}`)}
            </button>
          ))}
        </div>
        {tab === 'qr' ? (
          <QrPanel locale={locale} onSignedIn={reportQrSignIn} onLateSignIn={finishSignIn} onEnter={onClose} />
        ) : (
          <CodeForm key={tab} method={tab} locale={locale} consent={consent} onConsentChange={setConsent} onSignedIn={finishSignIn} />
        )}
        <footer className="auth-footer">
          <p>
            <Icon name="check" size={14} />
            <span>{tab === 'qr' ? t('auth.phoneConfirm') : t('auth.form.codeSecurity')}</span>
          </p>
          <p>
            <Icon name="check" size={14} />
            <span>{t('auth.keychain')}</span>
          </p>
          <p className="auth-fallback">{t('auth.fallback')}</p>
        </footer>
      </section>
    </div>
  );
}

// ---- QR tab ---------------------------------------------------------------

interface QrView {
  /** The start (language and retry count) this view belongs to. */
  readonly flow: string;
  readonly phase: QrPhase;
  readonly session: PublicQrLoginSession | null;
  /** Seconds the code stays valid; null when its expiry is no date-time. */
  readonly remaining: number | null;
}

type QrOutcome = Omit<QrView, 'flow'>;

const UNAVAILABLE: QrOutcome = { phase: 'unavailable', session: null, remaining: 0 };

/** Capability check and creation; null when the start was abandoned meanwhile. */
async function openQrSession(locale: string, isCurrent: () => boolean, isWanted: () => boolean): Promise<QrOutcome | null> {
  try {
    const capabilities = (await desktopAuthCapabilities()) as AuthCapabilities | undefined;
    if (!isCurrent()) return null;
    if (capabilities?.desktopQrLogin !== true) return UNAVAILABLE;
    const session = (await beginQrLogin(locale)) as PublicQrLoginSession | undefined;
    if (!isCurrent()) {
      // The cancel sent on leaving reached the host before this attempt was stored.
      if (session && !isWanted()) cancelQrLogin().catch(() => undefined);
      return null;
    }
    // Without a session there is nothing to scan: offer the retry instead of waiting forever.
    if (!session) return UNAVAILABLE;
    return { phase: 'pending', session, remaining: secondsUntil(session.expiresAt, Date.now()) };
  } catch {
    return isCurrent() ? UNAVAILABLE : null;
  }
}

interface QrPanelProps {
  locale: string;
  /** The QR flow signed the user in; the dialog stays on its success view. */
  onSignedIn: (name: string | null) => void;
  /** A sign-in whose answer came after its cycle had ended. */
  onLateSignIn: (name: string | null) => void;
  onEnter: () => void;
}

function QrPanel({ locale, onSignedIn, onLateSignIn, onEnter }: QrPanelProps) {
  const { t } = useTranslation();
  const host = isDesktopHost();
  const [attempt, setAttempt] = useState(0);
  const flow = `${locale}#${attempt}`;
  const [view, setView] = useState<QrView>({ flow, phase: 'checking', session: null, remaining: 0 });
  const signedInByQr = useRef(false);
  const mounted = useRef(false);
  const report = useLatest({ onSignedIn, onLateSignIn });

  // A new start shows "checking" until its outcome; a finished sign-in stays.
  const current: QrView =
    view.flow === flow || view.phase === 'success' ? view : { flow, phase: 'checking', session: null, remaining: 0 };
  const phase: QrPhase = host ? current.phase : 'preview';
  const { session, remaining } = current;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // Start: on showing the tab, on retry and on a change of language.
  useEffect(() => {
    if (!host || signedInByQr.current) return;
    let live = true;
    void openQrSession(
      locale,
      () => live,
      () => mounted.current,
    ).then((outcome) => {
      if (live && outcome) setView({ flow, ...outcome });
    });
    return () => {
      live = false;
      if (!signedInByQr.current) cancelQrLogin().catch(() => undefined);
    };
  }, [flow, host, locale]);

  // Countdown of the code shown; it restarts with the phase or the session, not with every tick.
  const countsDown = remaining !== null;
  useEffect(() => {
    if (!session || !isWaitingPhase(phase) || !countsDown) return;
    const timer = setInterval(() => {
      const left = secondsUntil(session.expiresAt, Date.now()) ?? 0;
      setView((shown) =>
        shown.session === session ? { ...shown, remaining: left, phase: left === 0 ? 'expired' : shown.phase } : shown,
      );
    }, 1000);
    return () => clearInterval(timer);
  }, [phase, session, countsDown]);

  // Polling: one request at a time, restarted with a fresh wait by any change of phase or session.
  useEffect(() => {
    if (!session || !isWaitingPhase(phase)) return;
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const wait = (afterFailure: boolean) => {
      timer = setTimeout(poll, pollDelay(session.pollIntervalMs, afterFailure));
    };
    const poll = () => {
      pollQrLogin().then(
        (answer) => {
          const update = answer as QrLoginStatusUpdate | undefined;
          if (!live) {
            if (update?.signedIn === true) report.current.onLateSignIn(displayNameOf(update));
            return;
          }
          if (!update) return;
          const next = phaseForUpdate(update);
          if (next === 'success') {
            signedInByQr.current = true;
            setView((shown) => ({ ...shown, phase: 'success' }));
            report.current.onSignedIn(displayNameOf(update));
          } else if (next === phase) {
            wait(false);
          } else {
            setView((shown) => ({ ...shown, phase: next }));
          }
        },
        () => {
          if (live) wait(true);
        },
      );
    };
    wait(false);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [phase, session, report]);

  const showsCode = session !== null && isWaitingPhase(phase);
  const retry = () => setAttempt((count) => count + 1);

  return (
    <div className="auth-qr" data-phase={phase}>
      <div className={`auth-qr-frame phase-${phase}`}>
        {showsCode ? (
          <>
            <QRCodeSVG value={session.qrPayload} size={QR_SIZE} level="M" marginSize={1} bgColor="#FFFFFF" fgColor="#1F2937" />
            {phase === 'scanned' && (
              <span className="auth-qr-overlay">
                <Icon name="check" size={28} />
              </span>
            )}
          </>
        ) : phase === 'success' ? (
          <span className="auth-qr-mark success">
            <Icon name="check" size={36} />
          </span>
        ) : (
          <span className="auth-qr-mark">
            <Icon name={phase === 'checking' ? 'clock' : 'workspace'} size={34} />
          </span>
        )}
      </div>
      <h2 id="auth-dialog-title" className="auth-qr-title">
        {t(`auth.phase.${phase}.title`)}
      </h2>
      <p id="auth-dialog-detail" className="auth-qr-detail">
        {t(`auth.phase.${phase}.detail`)}
      </p>
      {showsCode && remaining !== null && <p className="auth-qr-expiry">{t('auth.expiry', { time: formatRemaining(remaining) })}</p>}
      {(phase === 'expired' || phase === 'rejected' || phase === 'unavailable') && (
        <button type="button" className="secondary-button auth-qr-action" onClick={retry}>
          {t('auth.retry')}
        </button>
      )}
      {phase === 'success' && (
        <button type="button" className="primary-button auth-qr-action" onClick={onEnter}>
          {t('auth.enter')}
        </button>
      )}
    </div>
  );
}

// ---- e-mail and phone tabs -------------------------------------------------

type Busy = 'none' | 'code' | 'login';

interface CodeFormProps {
  method: CodeMethod;
  locale: string;
  consent: boolean;
  onConsentChange: (consent: boolean) => void;
  onSignedIn: (name: string | null) => void;
}

/** Mounted afresh for each method, so a late answer of the other form lands nowhere. */
function CodeForm({ method, locale, consent, onConsentChange, onSignedIn }: CodeFormProps) {
  const { t } = useTranslation();
  const [destination, setDestination] = useState('');
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState<Busy>('none');
  const [cooldown, setCooldown] = useState(0);
  const [message, setMessage] = useState<FormMessage | null>(null);
  const [codeSent, setCodeSent] = useState(false);

  const normalized = normalizeContactDestination(method, destination);
  const destinationValid = isValidContactDestination(method, destination);
  const codeValid = isValidVerificationCode(code);

  // One ticker for the whole cooldown, not one timer per rendered second.
  const coolingDown = cooldown > 0;
  useEffect(() => {
    if (!coolingDown) return;
    const timer = setInterval(() => setCooldown((left) => Math.max(0, left - 1)), 1000);
    return () => clearInterval(timer);
  }, [coolingDown]);

  const sendCode = async () => {
    if (!destinationValid || cooldown > 0 || busy !== 'none') return;
    setBusy('code');
    setMessage(null);
    try {
      const reply = (await sendLoginCode({ destination: normalized, locale, method })) as CodeDispatchSummary | undefined;
      if (!reply) throw new Error(DESKTOP_HOST_REQUIRED);
      setCooldown(Math.max(0, Math.floor(Number(reply.cooldownSeconds)) || 0));
      setCodeSent(true);
    } catch (failure) {
      setMessage(formMessageFor(failure, 'auth.form.sendFailed'));
    } finally {
      setBusy('none');
    }
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy !== 'none') return;
    if (!destinationValid) {
      setMessage({ key: method === 'email' ? 'auth.form.invalidEmail' : 'auth.form.invalidPhone' });
      return;
    }
    if (!codeValid) {
      setMessage({ key: 'auth.form.invalidCode' });
      return;
    }
    if (!consent) {
      setMessage({ key: 'auth.form.agreementRequired' });
      return;
    }
    setBusy('login');
    setMessage(null);
    try {
      const reply = (await loginWithCode({ code, destination: normalized, locale, method })) as SessionSummary | undefined;
      if (reply?.signedIn !== true) throw new Error(DESKTOP_HOST_REQUIRED);
      onSignedIn(displayNameOf(reply));
    } catch (failure) {
      setMessage(formMessageFor(failure, 'auth.form.loginFailed'));
    } finally {
      setBusy('none');
    }
  };

  const openDocument = (document: LegalDocument) => {
    openLegalDocument(document, locale).catch(() => setMessage({ key: 'auth.form.legalOpenFailed' }));
  };

  const sendLabel =
    cooldown > 0 ? t('auth.form.resendIn', { count: cooldown }) : busy === 'code' ? t('auth.form.sending') : t('auth.form.sendCode');
  const destinationId = `auth-destination-${method}`;
  const codeId = `auth-code-${method}`;

  return (
    <form className="auth-form" data-method={method} noValidate onSubmit={(event) => void submit(event)}>
      <h2 id="auth-dialog-title" className="auth-form-heading">
        {t(`auth.method.${method}`)}
      </h2>
      <p id="auth-dialog-detail" className="auth-form-intro">
        {method === 'email' ? t('auth.form.emailAutoRegister') : t('auth.form.phoneAutoRegister')}
      </p>

      <div className="auth-field">
        <label htmlFor={destinationId}>{method === 'email' ? t('auth.form.email') : t('auth.form.phone')}</label>
        {method === 'phone' && <span className="auth-field-hint">{t('auth.form.mainlandOnly')}</span>}
        {method === 'email' ? (
          <input
            id={destinationId}
            name="destination"
            type="email"
            autoComplete="email"
            maxLength={254}
            placeholder={t('auth.form.emailPlaceholder')}
            value={destination}
            onChange={(event) => setDestination(event.target.value)}
          />
        ) : (
          // No maxLength: the browser would cut a pasted "+86 138 0013 8000" before the digits are kept.
          <input
            id={destinationId}
            name="destination"
            type="tel"
            inputMode="numeric"
            autoComplete="tel"
            placeholder={t('auth.form.phonePlaceholder')}
            value={destination}
            onChange={(event) => setDestination(event.target.value.replace(/[^0-9]/gu, '').slice(0, PHONE_DIGITS))}
          />
        )}
      </div>

      <div className="auth-field">
        <label htmlFor={codeId}>{t('auth.form.code')}</label>
        <div className="auth-code-row">
          <input
            id={codeId}
            name="code"
            type="text"
            inputMode="numeric"
            autoComplete="one-time-code"
            placeholder={t('auth.form.codePlaceholder')}
            value={code}
            onChange={(event) => setCode(sanitizeVerificationCode(event.target.value))}
          />
          <button
            type="button"
            className="secondary-button auth-send"
            disabled={!destinationValid || cooldown > 0 || busy !== 'none'}
            onClick={() => void sendCode()}
          >
            {sendLabel}
          </button>
        </div>
      </div>

      <p className="auth-form-status" aria-live="polite">
        {message ? (
          <span className="auth-form-error" role="alert">
            {'key' in message ? t(message.key) : message.text}
          </span>
        ) : codeSent ? (
          <span className="auth-form-sent">
            <Icon name="check" size={14} />
            {t('auth.form.codeSent')}
          </span>
        ) : null}
      </p>

      <div className="auth-consent">
        <input
          id={`auth-consent-${method}`}
          type="checkbox"
          checked={consent}
          onChange={(event) => {
            onConsentChange(event.target.checked);
            if (event.target.checked) setMessage(null);
          }}
        />
        <label htmlFor={`auth-consent-${method}`}>{t('auth.form.termsPrefix')}</label>
        <button type="button" className="auth-link" onClick={() => openDocument('agreement')}>
          {t('auth.form.agreement')}
        </button>
        <span>{t('auth.form.and')}</span>
        <button type="button" className="auth-link" onClick={() => openDocument('privacy')}>
          {t('auth.form.privacy')}
        </button>
      </div>

      <button type="submit" className="primary-button auth-submit" disabled={!destinationValid || !codeValid || busy !== 'none'}>
        {busy === 'login' ? t('auth.form.signingIn') : t('auth.form.signIn')}
      </button>

      <p className="auth-form-sync">
        <Icon name="cloud" size={14} />
        <span>{t('auth.form.accountSync')}</span>
      </p>
    </form>
  );
}
