// The security tab: rebinding the phone number or e-mail address by code,
// the legal documents, signing out and the account closure.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDialogFocus } from '../shared/useDialogFocus';
import { cancelAccountClosure, closeAccount, openLegalDocument, sendAccountBindingCode, updateAccountBinding } from '../host/commands';
import { Icon } from '../shared/Icon';
import { showText, textKey, type ShownText } from '../shared/shownText';
import { bindingDestination, bindingRefusal, CODE, readProfile, typedCode, typedDestination, type AccountProfile, type BindingMethod } from './accountModel';
import { hostAnswer, type AccountTabProps } from './accountShared';

export const CLOSURE_WORD = 'CONFIRM';
const DEFAULT_COOLDOWN = 60;

function answeredProfile(reply: unknown, hostRequired: string): AccountProfile {
  const profile = readProfile(hostAnswer(reply, hostRequired));
  if (!profile) throw new Error('');
  return profile;
}

function cooldownOf(reply: unknown): number {
  const seconds = (reply as { cooldownSeconds?: unknown } | null | undefined)?.cooldownSeconds;
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds > 0 ? Math.ceil(seconds) : DEFAULT_COOLDOWN;
}

function BindingForm(props: AccountTabProps & { method: BindingMethod; onClose: () => void; cooldown: number; setCooldown: (seconds: number) => void }) {
  const { t } = useTranslation();
  const { method, profile } = props;
  const [destination, setDestination] = useState((method === 'email' ? profile.email : profile.phone) ?? '');
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState(false);
  // A failed check is kept as its key, drawn in the language shown.
  const [error, setError] = useState<ShownText>('');

  const refused = () => {
    const key = bindingRefusal(method, destination, profile);
    if (key) setError(textKey(key));
    return key !== null;
  };

  const send = async () => {
    if (busy || props.cooldown > 0 || refused()) return;
    setBusy(true);
    try {
      const reply = await sendAccountBindingCode({ destination: bindingDestination(method, destination), locale: props.language, method });
      props.setCooldown(cooldownOf(reply));
      props.onNotify(t('account.binding.codeSent'));
    } catch (failure) {
      setError(props.failureText(failure, 'account.binding.codeFailed'));
    } finally {
      setBusy(false);
    }
  };

  const confirm = async () => {
    if (busy || refused()) return;
    if (!CODE.test(code)) {
      setError(textKey('account.binding.codeInvalid'));
      return;
    }
    setBusy(true);
    try {
      const reply = await updateAccountBinding({ input: { code, destination: bindingDestination(method, destination), method }, locale: props.language });
      props.replaceProfile(answeredProfile(reply, t('account.desktopHostRequired')));
      props.onNotify(t('account.binding.updated'));
      props.onClose();
    } catch (failure) {
      setError(props.failureText(failure, 'account.binding.updateFailed'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="account-binding-form"
      data-method={method}
      onSubmit={(event) => {
        event.preventDefault();
        void confirm();
      }}
    >
      <header>
        <h3>{t('account.binding.title', { method: t(`account.binding.${method}`) })}</h3>
        <button type="button" className="account-binding-close" aria-label={t('account.close')} onClick={props.onClose}>
          ×
        </button>
      </header>
      <label className="account-field">
        <span>{t('account.binding.destination')}</span>
        <input
          name="destination"
          type="text"
          inputMode={method === 'email' ? 'email' : 'numeric'}
          autoComplete={method === 'email' ? 'email' : 'tel'}
          maxLength={method === 'email' ? 254 : 15}
          value={destination}
          onChange={(event) => {
            setError('');
            setDestination(typedDestination(method, event.target.value));
          }}
        />
      </label>
      <div className="account-binding-code">
        <label className="account-field">
          <span>{t('account.binding.code')}</span>
          <input name="code" inputMode="numeric" autoComplete="one-time-code" maxLength={9} value={code} onChange={(event) => setCode(typedCode(event.target.value))} />
        </label>
        <button type="button" className="secondary-button account-send-code" disabled={busy || props.cooldown > 0} onClick={() => void send()}>
          {props.cooldown > 0 ? `${props.cooldown}s` : t('account.binding.sendCode')}
        </button>
      </div>
      {error ? (
        <p className="account-binding-error" role="alert">
          {showText(t, error)}
        </p>
      ) : null}
      <button type="submit" className="primary-button account-binding-confirm" disabled={busy || !CODE.test(code)}>
        {busy ? t('account.saving') : t('account.binding.confirm')}
      </button>
    </form>
  );
}

function ClosureDialog(props: { busy: boolean; text: string; setText: (text: string) => void; onClose: () => void; onConfirm: () => void }) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement>(null);
  const close = () => {
    if (!props.busy) props.onClose();
  };
  useDialogFocus(ref, close, (root) => root.querySelector('input'));
  return (
    <div
      className="account-closure-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <div ref={ref} className="account-closure-dialog" role="dialog" aria-modal="true" aria-labelledby="account-closure-title">
        <header>
          <h2 id="account-closure-title">{t('account.closure.confirmTitle')}</h2>
          <button type="button" className="account-dialog-close" aria-label={t('account.close')} disabled={props.busy} onClick={close}>
            ×
          </button>
        </header>
        <p className="account-closure-warning">{t('account.closure.warning')}</p>
        <label className="account-field">
          <span>{t('account.closure.typeConfirm')}</span>
          <input name="confirmation" placeholder={CLOSURE_WORD} autoComplete="off" value={props.text} onChange={(event) => props.setText(event.target.value)} />
        </label>
        <div className="account-actions">
          <button type="button" className="secondary-button" disabled={props.busy} onClick={close}>
            {t('account.close')}
          </button>
          <button type="button" className="primary-button danger account-closure-confirm" disabled={props.text !== CLOSURE_WORD || props.busy} onClick={props.onConfirm}>
            {t('account.closure.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

export function SecurityTab(props: AccountTabProps) {
  const { t } = useTranslation();
  const { profile } = props;
  const [method, setMethod] = useState<BindingMethod | null>(null);
  const [cooldown, setCooldown] = useState(0);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [confirmation, setConfirmation] = useState('');
  const [closureBusy, setClosureBusy] = useState(false);

  // The cooldown keeps counting while the form is closed.
  useEffect(() => {
    if (cooldown <= 0) return undefined;
    const timer = window.setTimeout(() => setCooldown((left) => Math.max(0, left - 1)), 1000);
    return () => window.clearTimeout(timer);
  }, [cooldown]);

  const openForm = (next: BindingMethod) => {
    setMethod(next);
    setCooldown(0);
  };

  const requestClosure = async () => {
    if (closureBusy || confirmation !== CLOSURE_WORD) return;
    setClosureBusy(true);
    props.setBanner('');
    try {
      props.replaceProfile(answeredProfile(await closeAccount({ confirmation, locale: props.language }), t('account.desktopHostRequired')));
      setDialogOpen(false);
      setConfirmation('');
      props.onNotify(t('account.closure.scheduled'));
    } catch (failure) {
      props.setBanner(props.failureText(failure, 'account.closure.failed'));
    } finally {
      setClosureBusy(false);
    }
  };

  const withdraw = async () => {
    if (closureBusy) return;
    setClosureBusy(true);
    props.setBanner('');
    try {
      props.replaceProfile(answeredProfile(await cancelAccountClosure({ locale: props.language }), t('account.desktopHostRequired')));
      props.onNotify(t('account.closure.cancelled'));
    } catch (failure) {
      props.setBanner(props.failureText(failure, 'account.closure.cancelFailed'));
    } finally {
      setClosureBusy(false);
    }
  };

  const signOut = () => {
    if (window.confirm(t('account.signOutConfirm'))) props.onSignOut();
  };

  const methods: readonly { id: BindingMethod; icon: 'cloud' | 'mail'; value: string | null; buttonKey: string }[] = [
    { id: 'phone', icon: 'cloud', value: profile.phone, buttonKey: 'common:profile.updatePhone' },
    { id: 'email', icon: 'mail', value: profile.email, buttonKey: 'common:profile.updateEmail' },
  ];

  return (
    <div className="account-security">
      <section className="account-card account-methods">
        <span className="eyebrow">{t('account.securityEyebrow')}</span>
        <h2>{t('account.securityTitle')}</h2>
        <p className="account-hint">{t('account.securityHint')}</p>
        <ul>
          {methods.map((entry) => (
            <li key={entry.id} data-method={entry.id}>
              <Icon name={entry.icon} size={18} />
              <span className="account-method-value">{entry.value || t('account.notBound')}</span>
              <button type="button" className="secondary-button" onClick={() => openForm(entry.id)}>
                {t(entry.buttonKey)}
              </button>
            </li>
          ))}
        </ul>
        {method ? <BindingForm key={method} {...props} method={method} cooldown={cooldown} setCooldown={setCooldown} onClose={() => setMethod(null)} /> : null}
      </section>

      <section className="account-card account-privacy">
        <h2>{t('account.privacyTitle')}</h2>
        <ul className="account-notes">
          <li>{t('account.keychainTitle')}</li>
          <li>{t('account.apiBoundaryTitle')}</li>
        </ul>
        <div className="account-actions">
          <button type="button" className="secondary-button" data-document="privacy" onClick={() => void openLegalDocument('privacy', props.language).catch(() => undefined)}>
            {t('mine:menu.privacy')}
          </button>
          <button type="button" className="secondary-button" data-document="agreement" onClick={() => void openLegalDocument('agreement', props.language).catch(() => undefined)}>
            {t('mine:menu.agreement')}
          </button>
        </div>
      </section>

      <section className="account-card account-session">
        <h2>{t('account.signOut')}</h2>
        <button type="button" className="secondary-button account-sign-out" onClick={signOut}>
          <Icon name="logout" size={16} />
          <span>{t('mine:logout')}</span>
        </button>
      </section>

      <section className="account-card account-closure" data-status={profile.status}>
        <h2>{t('account.closure.title')}</h2>
        {profile.status === 1 ? (
          <>
            <p className="account-closure-pending">{t('account.closure.pending', { date: props.dateText(profile.willCloseAt) })}</p>
            <button type="button" className="secondary-button account-closure-cancel" disabled={closureBusy} onClick={() => void withdraw()}>
              {t('account.closure.cancel')}
            </button>
          </>
        ) : (
          <>
            <p className="account-hint">{t('account.closure.hint')}</p>
            <button type="button" className="secondary-button danger account-closure-open" disabled={closureBusy} onClick={() => setDialogOpen(true)}>
              {t('common:profile.deleteAccount')}
            </button>
          </>
        )}
      </section>
      {dialogOpen ? (
        <ClosureDialog busy={closureBusy} text={confirmation} setText={setConfirmation} onClose={() => setDialogOpen(false)} onConfirm={() => void requestClosure()} />
      ) : null}
    </div>
  );
}
