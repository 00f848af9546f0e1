import { lazy, Suspense, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { runtimeInfo } from '../host/commands';
import { invokeCommand, isDesktopHost } from '../host/invoke';
import type { RuntimeInfo } from '../host/types';
import { LanguageSwitcher } from '../i18n/LanguageSwitcher';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';

// ---- Bazi canvas demo (?view=bazi-demo): a fixed sample record until the
// workspace frame arrives; that frame replaces this block.
const BaziCanvasDemo = lazy(() => import('../bazi/BaziCanvasDemo').then((module) => ({ default: module.BaziCanvasDemo })));
const showsBaziDemo = () => new URLSearchParams(window.location.search).get('view') === 'bazi-demo';
// ---- end of the bazi canvas demo block

// ---- Sign-in dialog demo (?view=auth-demo): opens the dialog over the start
// page until the app frame, which opens it on request, arrives.
const AuthDialog = lazy(() => import('../account/AuthDialog').then((module) => ({ default: module.AuthDialog })));
const showsAuthDemo = () => new URLSearchParams(window.location.search).get('view') === 'auth-demo';
function AuthDialogDemo() {
  const [open, setOpen] = useState(true);
  // Who signed in, until the frame's title bar shows it.
  const [signedIn, setSignedIn] = useState<string | null>(null);
  return (
    <>
      {signedIn !== null && (
        <p className="start-probe" data-testid="signed-in">
          {signedIn}
        </p>
      )}
      {open && (
        <Suspense fallback={null}>
          <AuthDialog onClose={() => setOpen(false)} onSignedIn={(name) => setSignedIn(name ?? '')} />
        </Suspense>
      )}
    </>
  );
}
// ---- end of the sign-in dialog demo block

// What the host said to a command name it does not know.
type Probe = { state: 'pending' } | { state: 'noHost' } | { state: 'answered' } | { state: 'failed'; text: string };

// The start page until the app frame arrives: shows which build runs and
// proves the round trip to the host, including its answer to an unknown name.
export function App() {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const [runtime, setRuntime] = useState<RuntimeInfo | null>(null);
  const [unknown, setUnknown] = useState<Probe>({ state: 'pending' });
  const host = isDesktopHost();

  useEffect(() => {
    let live = true;
    runtimeInfo()
      .then((info) => live && setRuntime(info))
      .catch(() => undefined);
    invokeCommand('no_such_command')
      .then(() => live && setUnknown({ state: host ? 'answered' : 'noHost' }))
      .catch((failure: unknown) => live && setUnknown({ state: 'failed', text: String(failure) }));
    return () => {
      live = false;
    };
  }, [host]);

  useEffect(() => {
    document.title = `${t('app.brand')} · ${t('app.windowTitle')}`;
  }, [t, language]);

  // The host's own error text is shown as it stands.
  const probeText = (probe: Probe) => {
    switch (probe.state) {
      case 'pending':
        return '…';
      case 'noHost':
        return t('app.browserPreview');
      case 'answered':
        return t('start.probeAnswered');
      case 'failed':
        return probe.text;
    }
  };

  if (showsBaziDemo()) {
    return (
      <Suspense fallback={null}>
        <BaziCanvasDemo />
      </Suspense>
    );
  }

  return (
    <main className="start" data-host={host ? 'desktop' : 'browser'}>
      <header className="start-header">
        <img className="start-mark" src="/zuvo-mark.svg" alt="" width={48} height={48} />
        <div>
          <h1 className="start-title">{t('app.brand')}</h1>
          <p className="start-subtitle">{t('app.windowTitle')}</p>
        </div>
        <LanguageSwitcher />
      </header>
      <section className="start-card" aria-label={t('start.runtimeAria')}>
        <dl className="start-facts" data-testid="runtime" data-ready={runtime ? 'true' : 'false'}>
          <dt>{t('start.platform')}</dt>
          <dd data-field="platform">{runtime?.platform ?? '…'}</dd>
          <dt>{t('start.channel')}</dt>
          <dd data-field="distributionChannel">{runtime?.distributionChannel ?? 'loading'}</dd>
          <dt>{t('start.version')}</dt>
          <dd data-field="version">{runtime?.version ?? '…'}</dd>
          <dt>{t('start.service')}</dt>
          <dd data-field="apiOrigin">{runtime?.apiOrigin ?? '…'}</dd>
        </dl>
        <p className="start-probe" data-testid="unknown-command" data-ready={unknown.state === 'pending' ? 'false' : 'true'}>
          {probeText(unknown)}
        </p>
      </section>
      {showsAuthDemo() && <AuthDialogDemo /> /* sign-in dialog demo */}
    </main>
  );
}
