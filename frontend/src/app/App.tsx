import { useEffect, useState } from 'react';
import { runtimeInfo } from '../host/commands';
import { invokeCommand, isDesktopHost } from '../host/invoke';
import type { RuntimeInfo } from '../host/types';

type Probe = { state: 'pending' } | { state: 'done'; text: string };

// The start page until the app frame arrives: shows which build runs and
// proves the round trip to the host, including its answer to an unknown name.
export function App() {
  const [runtime, setRuntime] = useState<RuntimeInfo | null>(null);
  const [unknown, setUnknown] = useState<Probe>({ state: 'pending' });
  const host = isDesktopHost();

  useEffect(() => {
    let live = true;
    runtimeInfo()
      .then((info) => live && setRuntime(info))
      .catch(() => undefined);
    invokeCommand('no_such_command')
      .then(() => live && setUnknown({ state: 'done', text: host ? 'answered' : 'no host' }))
      .catch((failure: unknown) => live && setUnknown({ state: 'done', text: String(failure) }));
    return () => {
      live = false;
    };
  }, [host]);

  return (
    <main className="start" data-host={host ? 'desktop' : 'browser'}>
      <header className="start-header">
        <img className="start-mark" src="/zuvo-mark.svg" alt="" width={48} height={48} />
        <div>
          <h1 className="start-title">Tevrando</h1>
          <p className="start-subtitle">Metaphysics Workspace</p>
        </div>
      </header>
      <section className="start-card" aria-label="Runtime">
        <dl className="start-facts" data-testid="runtime" data-ready={runtime ? 'true' : 'false'}>
          <dt>Platform</dt>
          <dd data-field="platform">{runtime?.platform ?? '…'}</dd>
          <dt>Channel</dt>
          <dd data-field="distributionChannel">{runtime?.distributionChannel ?? 'loading'}</dd>
          <dt>Version</dt>
          <dd data-field="version">{runtime?.version ?? '…'}</dd>
          <dt>Service</dt>
          <dd data-field="apiOrigin">{runtime?.apiOrigin ?? '…'}</dd>
        </dl>
        <p className="start-probe" data-testid="unknown-command" data-ready={unknown.state === 'done' ? 'true' : 'false'}>
          {unknown.state === 'done' ? unknown.text : '…'}
        </p>
      </section>
    </main>
  );
}
