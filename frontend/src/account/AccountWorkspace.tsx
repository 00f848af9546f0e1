// The account workspace, the frame's settings slot: profile and avatar,
// balances and points, feedback, sign-in methods and closure, and the
// desktop preferences. The profile is read afresh each time it is shown.
import { lazy, Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FrameWorkspaceProps } from '../shared/workspace';
import { getAccountProfile, loadAccountAvatar } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon, type IconName } from '../shared/Icon';
import { accountErrorText, contactLine, dateText, displayName, initialOf, profileFormValues, readProfile, type AccountProfile, type ProfileFormValues } from './accountModel';
import { hostAnswer, type AccountTabProps } from './accountShared';
import { OverviewTab } from './OverviewTab';
import { PreferencesTab } from './PreferencesTab';
import { SecurityTab } from './SecurityTab';
import { WalletTab } from './WalletTab';
import { TabList } from '../shared/TabList';

const FeedbackCenter = lazy(() => import('../feedback/FeedbackCenter'));

export type AccountTab = 'overview' | 'wallet' | 'feedback' | 'security' | 'preferences';

export const ACCOUNT_TABS: readonly { id: AccountTab; icon: IconName; labelKey: string }[] = [
  { id: 'overview', icon: 'user', labelKey: 'account.nav.profile' },
  { id: 'wallet', icon: 'coins', labelKey: 'account.nav.wallet' },
  { id: 'feedback', icon: 'messages', labelKey: 'account.nav.feedback' },
  { id: 'security', icon: 'lock', labelKey: 'account.nav.security' },
  { id: 'preferences', icon: 'settings', labelKey: 'account.nav.preferences' },
];

export default function AccountWorkspace(props: FrameWorkspaceProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const { hasSession, onSessionExpired } = props;
  const [tab, setTab] = useState<AccountTab>(props.initialView ?? 'overview');
  const [profile, setProfile] = useState<AccountProfile | null>(null);
  const [form, setForm] = useState<ProfileFormValues | null>(null);
  const [avatar, setAvatar] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [banner, setBanner] = useState('');
  const loadSeq = useRef(0);

  const failureText = useCallback(
    (failure: unknown, fallbackKey: string) => {
      const shown = accountErrorText(failure, t(fallbackKey), t);
      if (shown.expired) onSessionExpired();
      return shown.text;
    },
    [onSessionExpired, t],
  );

  const replaceProfile = useCallback((next: AccountProfile) => {
    setProfile(next);
    setForm(profileFormValues(next));
  }, []);

  const loadProfile = useCallback(async () => {
    if (!hasSession) return;
    const seq = ++loadSeq.current;
    setLoading(true);
    setBanner('');
    try {
      const answer = readProfile(hostAnswer(await getAccountProfile({ locale: language }), t('account.desktopHostRequired')));
      if (seq !== loadSeq.current) return;
      if (!answer) throw new Error('');
      replaceProfile(answer);
      setAvatar(null);
      if (answer.avatarAvailable) {
        loadAccountAvatar({ locale: language })
          .then((reply) => {
            const dataUrl = (reply as { dataUrl?: unknown } | undefined)?.dataUrl;
            if (typeof dataUrl === 'string' && dataUrl !== '' && seq === loadSeq.current) setAvatar(dataUrl);
          })
          .catch(() => undefined);
      }
    } catch (failure) {
      if (seq === loadSeq.current) setBanner(failureText(failure, 'account.loadFailed'));
    } finally {
      if (seq === loadSeq.current) setLoading(false);
    }
  }, [failureText, hasSession, language, replaceProfile, t]);

  useEffect(() => {
    // Signed out: late answers are dropped at once.
    if (!hasSession) loadSeq.current += 1;
    let live = true;
    void Promise.resolve().then(() => {
      if (!live) return;
      if (hasSession) {
        void loadProfile();
        return;
      }
      setProfile(null);
      setForm(null);
      setAvatar(null);
      setLoading(false);
    });
    return () => {
      live = false;
    };
  }, [hasSession, loadProfile]);

  if (!hasSession) {
    return (
      <section className="account-workspace account-guest">
        <div className="account-guest-card">
          <Icon name="user" size={28} />
          <span className="eyebrow">{t('account.eyebrow')}</span>
          <h1>{t('account.signInTitle')}</h1>
          <p>{t('account.signInDescription')}</p>
          <button type="button" className="primary-button" onClick={props.onRequireAuth}>
            {t('account.signIn')}
          </button>
        </div>
      </section>
    );
  }

  const name = profile ? displayName(profile) : '';
  const shared: AccountTabProps | null = profile
    ? {
        profile,
        language,
        replaceProfile,
        setBanner,
        failureText,
        dateText: (value) => dateText(value, language) ?? t('account.notSet'),
        runtime: props.runtime,
        onNotify: props.onNotify,
        onSignOut: props.onSignOut,
      }
    : null;

  const content = () => {
    if (tab === 'feedback') {
      return (
        <Suspense fallback={<p className="account-loading">{t('account.loading')}</p>}>
          <FeedbackCenter initialFeedbackId={props.initialFeedbackId} onNotify={props.onNotify} onSessionExpired={onSessionExpired} hasSession={hasSession} />
        </Suspense>
      );
    }
    if (!shared || !form) return null;
    switch (tab) {
      case 'overview':
        return (
          <OverviewTab
            {...shared}
            form={form}
            setForm={setForm}
            avatar={avatar}
            setAvatar={(dataUrl) => {
              setAvatar(dataUrl);
              setProfile((current) => (current ? { ...current, avatarAvailable: true } : current));
            }}
            onAccountChanged={props.onAccountChanged}
          />
        );
      case 'wallet':
        return <WalletTab {...shared} />;
      case 'security':
        return <SecurityTab {...shared} />;
      default:
        return <PreferencesTab {...shared} />;
    }
  };

  return (
    <section className="account-workspace">
      <header className="account-header">
        <div>
          <span className="eyebrow">{t('account.eyebrow').toUpperCase()}</span>
          <h1>{t('account.title')}</h1>
          <p>{t('account.description')}</p>
        </div>
        <button type="button" className="secondary-button account-refresh" disabled={loading} onClick={() => void loadProfile()}>
          <Icon name="refresh" size={16} />
          <span>{loading ? t('account.refreshing') : t('account.refresh')}</span>
        </button>
      </header>
      <div className="account-body">
        <aside className="account-sidebar">
          <div className="account-identity">
            <span className="account-avatar small">{avatar ? <img src={avatar} alt="" /> : profile ? initialOf(name, language) : '·'}</span>
            <div>
              <strong>{profile ? name : t('account.loading')}</strong>
              <small>{profile ? contactLine(profile) : ''}</small>
            </div>
          </div>
          <TabList nav className="account-nav" aria-label={t('account.navLabel')}>
            {ACCOUNT_TABS.map((entry) => (
              <button
                key={entry.id}
                type="button"
                data-tab={entry.id}
                className={tab === entry.id ? 'account-nav-button selected' : 'account-nav-button'}
                aria-current={tab === entry.id ? 'page' : undefined}
                onClick={() => setTab(entry.id)}
              >
                <Icon name={entry.icon} size={16} />
                <span>{t(entry.labelKey)}</span>
              </button>
            ))}
          </TabList>
          <div className="account-native-note">
            <strong>{t('account.nativeSecurity')}</strong>
            <p>{t('account.nativeSecurityHint')}</p>
          </div>
        </aside>
        <div className="account-content" data-tab={tab}>
          {banner ? (
            <div className="account-banner" role="alert">
              <b aria-hidden="true">!</b>
              <p>{banner}</p>
              <button type="button" aria-label={t('account.dismiss')} onClick={() => setBanner('')}>
                ×
              </button>
            </div>
          ) : null}
          {loading && !profile ? <p className="account-loading">{t('account.loading')}</p> : null}
          {content()}
        </div>
      </div>
    </section>
  );
}
