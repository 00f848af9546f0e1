import { useTranslation } from 'react-i18next';
import type { RuntimeInfo } from '../host/types';
import { Icon } from '../shared/Icon';
import type { ApiHealth } from '../bazi/records';

/** None, a check running, or the last answer. */
export type ApiHealthState = null | 'checking' | ApiHealth;

export interface StatusBarProps {
  apiHealth: ApiHealthState;
  hasSession: boolean;
  onCheckApi: () => void;
  onOpenLogin: () => void;
  onSignOut: () => void;
  runtime: RuntimeInfo;
}

export function apiHealthText(t: (key: string, options?: Record<string, unknown>) => string, health: ApiHealthState, platform: string): string {
  if (health === 'checking') return t('status.apiChecking');
  if (health === null) return t(platform === 'web-preview' ? 'status.browserPreview' : 'status.checkApi');
  if (!health.reachable) return t('status.apiUnreachable');
  return t('status.apiReachable', { code: health.statusCode ?? '—', latency: health.latencyMs });
}

export function StatusBar({ apiHealth, hasSession, onCheckApi, onOpenLogin, onSignOut, runtime }: StatusBarProps) {
  const { t } = useTranslation();
  return (
    <footer className="status-bar">
      <span className="status-brand">
        <i />
        {t('app.brand')} {runtime.version}
      </span>
      <span className="status-channel">{runtime.distributionChannel}</span>
      <span className="status-spacer" />
      {hasSession ? (
        <button type="button" className="status-signout" title={t('status.signOutTitle')} onClick={onSignOut}>
          <Icon name="cloud" size={13} />
          {t('status.signOut')}
        </button>
      ) : (
        <button type="button" className="status-login" onClick={onOpenLogin}>
          <Icon name="cloud" size={13} />
          {t('status.scanLogin')}
        </button>
      )}
      <button type="button" className="status-api" disabled={apiHealth === 'checking'} onClick={onCheckApi}>
        <Icon name="check" size={12} />
        {apiHealthText(t, apiHealth, runtime.platform)}
      </button>
    </footer>
  );
}
