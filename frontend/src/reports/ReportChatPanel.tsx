// The follow-up chat under one finished report: opens the report's chat
// session, shows its messages and the user's allowance, asks for an
// authorisation once paid messages start, and sends questions.
import { useCallback, useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  authorizeReportChatQuota,
  createReportChatSession,
  listReportChatMessages,
  sendReportChatMessage,
} from '../host/commands';
import type { DesktopReportChatMessage, DesktopReportChatQuota, DesktopReportChatSession } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { SafeRichText } from '../shared/SafeRichText';
import { useDialogFocus } from '../shared/useDialogFocus';
import {
  REPORT_CHAT_BATCH_SIZES,
  canAuthorizeReportChatBatch,
  reportChatErrorText,
  reportChatQuotaState,
  reportChatResetWait,
  type ReportChatBatchSize,
} from './reportChat';
import { numberFormat, relativeTimeFormat } from '../shared/intlFormats';

export interface ReportChatPanelProps {
  refId: number;
  refType: string;
  title: string;
  onSessionExpired: () => void;
  /**
   * The ziwei reader's chat tells when the free questions come back and
   * names its authorisation dialog after the ziwei panel.
   */
  variant?: ReportChatVariant;
}

export type ReportChatVariant = 'report' | 'ziwei';

const AUTHORIZE_TITLE_IDS: Record<ReportChatVariant, string> = {
  report: 'report-chat-authorize-title',
  ziwei: 'ziwei-chat-authorize-title',
};
/** How often the time left until the allowance resets is read again. */
const RESET_CLOCK_MS = 30_000;

export const REPORT_CHAT_CONTENT_LIMIT = 1000;
const SUGGESTIONS = ['ziweiDesktop.chatQuestion1', 'ziweiDesktop.chatQuestion2', 'ziweiDesktop.chatQuestion3'] as const;
const BATCH_LABELS: Record<ReportChatBatchSize, string> = {
  1: 'ziweiDesktop.chatBatch1',
  10: 'ziweiDesktop.chatBatch10',
  30: 'ziweiDesktop.chatBatch30',
};

/**
 * The chat of the report named by `refType` and `refId`. Another report
 * starts a fresh chat: whatever the previous one still had in flight is
 * dropped when it arrives. The chosen batch size outlives the switch.
 */
export function ReportChatPanel(props: ReportChatPanelProps) {
  const [batch, setBatch] = useState<ReportChatBatchSize>(1);
  return <ReportChat key={`${props.refType}\u0000${props.refId}`} {...props} batch={batch} onBatch={setBatch} />;
}

interface ReportChatProps extends ReportChatPanelProps {
  batch: ReportChatBatchSize;
  onBatch: (size: ReportChatBatchSize) => void;
}

function ReportChat({ refId, refType, title, onSessionExpired, variant = 'report', batch, onBatch }: ReportChatProps) {
  const { t } = useTranslation();
  const locale = useCurrentLanguage();
  const [session, setSession] = useState<DesktopReportChatSession | null>(null);
  const [quota, setQuota] = useState<DesktopReportChatQuota | null>(null);
  const [messages, setMessages] = useState<DesktopReportChatMessage[]>([]);
  const [draft, setDraft] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [dialogOpen, setDialogOpen] = useState(false);
  const headingId = useId();
  // The moment the reset time is measured from: taken with each new quota and
  // every half minute while a reset time is shown.
  const [now, setNow] = useState(() => Date.now());
  const showsReset = variant === 'ziwei' && Boolean(quota?.resetAt);
  useEffect(() => {
    if (!showsReset) return;
    const timer = setInterval(() => setNow(Date.now()), RESET_CLOCK_MS);
    return () => clearInterval(timer);
  }, [showsReset]);
  const takeQuota = (next: DesktopReportChatQuota) => {
    setQuota(next);
    setNow(Date.now());
  };

  // Replies are taken only while this chat is on screen; the busy ref
  // serialises commands before the next render can disable the buttons.
  const alive = useRef(true);
  const busyRef = useRef(false);
  const expired = useRef(onSessionExpired);
  useEffect(() => {
    expired.current = onSessionExpired;
  });
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const begin = () => {
    busyRef.current = true;
    setBusy(true);
    setError('');
  };
  const end = () => {
    busyRef.current = false;
    setBusy(false);
  };
  const failure = (caught: unknown, fallbackKey: string) =>
    reportChatErrorText(
      caught,
      t(fallbackKey),
      { sessionExpired: t('record.sessionExpired'), sessionChanged: t('record.sessionChanged') },
      () => expired.current(),
    );

  const format = useCallback(
    (value: number) => numberFormat(locale, { maximumFractionDigits: 2 }).format(value),
    [locale],
  );
  const resetWait = variant === 'ziwei' && quota ? reportChatResetWait(quota.resetAt, now) : null;
  const resetText = resetWait ? relativeTimeFormat(locale, { numeric: 'always' }).format(resetWait.value, resetWait.unit) : '';

  async function open() {
    if (busyRef.current) return;
    begin();
    try {
      const start = await createReportChatSession({ refId, refType, title, locale });
      if (!alive.current) return;
      if (!start) {
        setError(t('ziweiDesktop.desktopHostRequired'));
        return;
      }
      setSession(start.session);
      takeQuota(start.quota);
      const page = await listReportChatMessages({ sessionId: start.session.id, locale });
      if (!alive.current) return;
      setMessages(page?.items ?? []);
    } catch (caught) {
      if (alive.current) setError(failure(caught, 'ziweiDesktop.chatLoadFailed'));
    } finally {
      if (alive.current) end();
    }
  }

  async function send(text: string, count?: 10 | 30) {
    if (!session || busyRef.current) return;
    begin();
    try {
      if (count !== undefined) {
        const authorized = await authorizeReportChatQuota({ count, locale });
        if (!alive.current) return;
        if (!authorized) {
          setError(t('ziweiDesktop.desktopHostRequired'));
          return;
        }
        takeQuota(authorized);
      }
      const reply = await sendReportChatMessage({ clientMsgId: crypto.randomUUID(), content: text, sessionId: session.id, locale });
      if (!alive.current) return;
      if (!reply) {
        setError(t('ziweiDesktop.desktopHostRequired'));
        return;
      }
      setMessages((shown) => [...shown, reply.userMessage, reply.assistantMessage]);
      takeQuota(reply.quota);
      // Whatever was typed while the question was on its way stays.
      setDraft((current) => (current.trim() === text ? '' : current));
    } catch (caught) {
      if (alive.current) setError(failure(caught, 'ziweiDesktop.chatSendFailed'));
    } finally {
      if (alive.current) end();
    }
  }

  const state = reportChatQuotaState(quota);
  const trimmed = draft.trim();

  function submit() {
    if (!session || trimmed === '' || busyRef.current) return;
    switch (state) {
      case 'unavailable':
        setError(t('ziweiDesktop.chatQuotaUnavailable'));
        return;
      case 'hard-cap':
        setError(t('ziweiDesktop.chatHardCap'));
        return;
      case 'insufficient':
        setError(t('ziweiDesktop.chatInsufficientCredits', { balance: quota?.balance, price: quota?.basePrice }));
        return;
      case 'needs-authorization':
        onBatch(canAuthorizeReportChatBatch(quota, 10) ? 10 : 1);
        setDialogOpen(true);
        return;
      default:
        void send(trimmed);
    }
  }

  function confirm() {
    if (trimmed === '' || !canAuthorizeReportChatBatch(quota, batch)) return;
    setDialogOpen(false);
    void send(trimmed, batch === 1 ? undefined : batch);
  }

  function onComposerKeyDown(event: KeyboardEvent<HTMLTextAreaElement>) {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    submit();
  }

  const sendDisabled = trimmed === '' || busy || state === 'hard-cap' || state === 'insufficient' || state === 'unavailable';

  return (
    <section className="ziwei-report-chat" aria-labelledby={headingId} data-open={session ? 'true' : 'false'}>
      <header className="ziwei-chat-header">
        <Icon name="messages" size={20} />
        <div>
          <h3 id={headingId}>{t('ziweiDesktop.askAboutReport')}</h3>
          <p>{t('ziweiDesktop.askAboutReportDesc')}</p>
        </div>
      </header>

      {!session ? (
        <button type="button" className="ziwei-chat-open primary-button" disabled={busy} onClick={() => void open()}>
          {busy ? t('ziweiDesktop.loading') : t('ziweiDesktop.startFollowUp')}
        </button>
      ) : (
        <>
          <div className="ziwei-chat-messages" aria-live="polite">
            {messages.length === 0 ? (
              <div className="ziwei-chat-suggestions">
                {SUGGESTIONS.map((key) => (
                  <button key={key} type="button" onClick={() => setDraft(t(key))}>
                    {t(key)}
                  </button>
                ))}
              </div>
            ) : (
              messages.map((message) => {
                const author = message.role === 'user' ? t('ziweiDesktop.you') : t('ziweiDesktop.aiAssistant');
                return (
                  <article key={`${message.role}-${message.id}`} className={message.role} data-message-id={message.id}>
                    <strong>{author}</strong>
                    <SafeRichText content={message.content} />
                  </article>
                );
              })
            )}
          </div>

          {quota && (
            <div className="ziwei-chat-quota" data-state={state}>
              <span>
                {quotaLine(quota, t, format)}
                {resetText !== '' && `${QUOTA_SEPARATOR}${resetText}`}
              </span>
              {state === 'hard-cap' && <strong>{t('ziweiDesktop.chatHardCap')}</strong>}
              {state === 'insufficient' && (
                <strong>
                  {t('ziweiDesktop.chatInsufficientCredits', { balance: format(quota.balance), price: format(quota.basePrice) })}
                </strong>
              )}
            </div>
          )}

          <div className="ziwei-chat-composer">
            <textarea
              value={draft}
              maxLength={REPORT_CHAT_CONTENT_LIMIT}
              placeholder={t('ziweiDesktop.chatPlaceholder')}
              aria-label={t('ziweiDesktop.chatPlaceholder')}
              onChange={(event) => setDraft(event.target.value)}
              onKeyDown={onComposerKeyDown}
            />
            <button type="button" className="primary-button" disabled={sendDisabled} onClick={submit}>
              {busy ? '…' : t('ziweiDesktop.send')}
            </button>
          </div>
        </>
      )}

      {error !== '' && (
        <p className="ziwei-inline-error" role="alert">
          {error}
        </p>
      )}

      {dialogOpen && quota && (
        <AuthorizationDialog
          titleId={AUTHORIZE_TITLE_IDS[variant]}
          quota={quota}
          batch={batch}
          busy={busy}
          format={format}
          onChoose={onBatch}
          onCancel={() => setDialogOpen(false)}
          onConfirm={confirm}
        />
      )}
    </section>
  );
}

type Translate = ReturnType<typeof useTranslation>['t'];
const QUOTA_SEPARATOR = ' · ';

/** The allowance in one line: free, then authorised, then the paid price; credits spent once free ones are gone. */
function quotaLine(quota: DesktopReportChatQuota, t: Translate, format: (value: number) => string): string {
  let line: string;
  if (quota.freeRemaining > 0) {
    line = t('ziweiDesktop.chatQuotaFree', { limit: format(quota.freeLimit), used: format(quota.freeUsed) });
  } else if (quota.authorizedRemaining > 0) {
    const used = Math.max(0, quota.authorizedTotal - quota.authorizedRemaining);
    line = t('ziweiDesktop.chatQuotaAuthorized', { total: format(quota.authorizedTotal), used: format(used) });
  } else {
    line = t('ziweiDesktop.chatQuotaPaid', { balance: format(quota.balance), price: format(quota.basePrice), count: quota.basePrice });
  }
  const spent = quota.creditSpent ?? 0;
  if (quota.freeRemaining <= 0 && spent > 0) line += `${QUOTA_SEPARATOR}${t('ziweiDesktop.chatQuotaSpent', { amount: format(spent), count: spent })}`;
  return line;
}

interface AuthorizationDialogProps {
  titleId: string;
  quota: DesktopReportChatQuota;
  batch: ReportChatBatchSize;
  busy: boolean;
  format: (value: number) => string;
  onChoose: (size: ReportChatBatchSize) => void;
  onCancel: () => void;
  onConfirm: () => void;
}

function AuthorizationDialog({ titleId, quota, batch, busy, format, onChoose, onCancel, onConfirm }: AuthorizationDialogProps) {
  const { t } = useTranslation();
  const dialogRef = useRef<HTMLDivElement>(null);
  useDialogFocus(dialogRef, onCancel, (root) => root.querySelector<HTMLButtonElement>('.ziwei-chat-batches button.active:not(:disabled)'));
  const allowed = canAuthorizeReportChatBatch(quota, batch);
  return (
    <div
      ref={dialogRef}
      className="ziwei-report-confirm ziwei-chat-authorize"
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
    >
      <div className="ziwei-chat-authorize-card">
        <Icon name="messages" size={22} />
        <h3 id={titleId}>{t('ziweiDesktop.chatAuthorizationTitle')}</h3>
        <p>{t('ziweiDesktop.chatAuthorizationDesc', { balance: format(quota.balance), price: format(quota.basePrice), count: quota.basePrice })}</p>
        <div className="ziwei-chat-batches">
          {REPORT_CHAT_BATCH_SIZES.map((size) => (
            <button
              key={size}
              type="button"
              className={size === batch ? 'active' : undefined}
              aria-pressed={size === batch}
              data-size={size}
              disabled={!canAuthorizeReportChatBatch(quota, size)}
              onClick={() => onChoose(size)}
            >
              <span>{t(BATCH_LABELS[size])}</span>
              <small>{t('ziweiDesktop.chatBatchCost', { amount: format(quota.basePrice * size), count: quota.basePrice * size })}</small>
            </button>
          ))}
        </div>
        <p className="ziwei-chat-authorize-note">{t('ziweiDesktop.chatAuthorizationNote')}</p>
        <div className="ziwei-chat-authorize-actions">
          <button type="button" className="text secondary-button" onClick={onCancel}>
            {t('ziweiDesktop.cancel')}
          </button>
          <button type="button" className="primary-button" disabled={busy || !allowed} onClick={onConfirm}>
            {t('ziweiDesktop.chatConfirmSend')}
          </button>
        </div>
      </div>
    </div>
  );
}
