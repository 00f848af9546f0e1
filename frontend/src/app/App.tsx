// The window's frame: title bar, navigation rail, the record workspace or the
// view of the chosen navigation id, status bar, dialogs and the toast. It owns
// the page-wide state and polls the host; the host never pushes.
import {
  lazy,
  Suspense,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
} from 'react';
import { useTranslation } from 'react-i18next';
import type { BaziChartTab, FortuneContext, Inspection } from '../bazi/canvasTypes';
import type { ChartRecord } from '../bazi/engine';
import { useBaziSettings } from '../bazi/useBaziSettings';
import { API_ORIGIN } from '../host/config';
import { checkApiHealth, ensureSession, runtimeInfo, setDesktopBaziInspectorPreferences, signOut } from '../host/commands';
import type { RuntimeInfo } from '../host/types';
import { LanguageSwitcher } from '../i18n/LanguageSwitcher';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { ModuleBoundary } from '../shared/ModuleBoundary';
import { ModuleLanding } from './ModuleLanding';
import { shortcutAction, type NavigationId } from './navigation';
import { NavigationRail } from './NavigationRail';
import { readApiHealth, visibleRecords, type LibrarySource } from '../bazi/records';
import { RecordSidebar, type ChartSystem } from './RecordSidebar';
import { useAccountScope, useAccountState } from './accountScope';
import { useSessionLoops } from './sessionLoops';
import { StatusBar, type ApiHealthState } from './StatusBar';
import { useRecordLibrary } from '../bazi/useRecordLibrary';
import type { AccountTarget, FrameWorkspaceProps, ReportTarget } from '../shared/workspace';
import { WORKSPACE_VIEWS, type WorkspaceId } from './workspaces';

// Fetched on first use, after the first paint.
const BaziRecordWorkspace = lazy(() => import('./BaziRecordWorkspace').then((m) => ({ default: m.BaziRecordWorkspace })));
const RecordEditorDialog = lazy(() => import('./RecordEditorDialog').then((m) => ({ default: m.RecordEditorDialog })));
const AuthDialog = lazy(() => import('../account/AuthDialog').then((m) => ({ default: m.AuthDialog })));
const ZiweiWorkspace = lazy(() => import('../ziwei/ZiweiWorkspace'));
const preloadChartArea = () => void import('./BaziRecordWorkspace').catch(() => undefined);

export const INITIAL_RUNTIME_INFO: Readonly<RuntimeInfo> = Object.freeze({
  apiOrigin: API_ORIGIN,
  distributionChannel: 'loading',
  name: 'Tevrando',
  platform: 'macos',
  version: '1.0.2',
});

export const TOAST_MS = 2600;

interface EditorState {
  mode: 'create' | 'edit';
  record: ChartRecord | null;
}

let lastNonce = 0;
/** The time in milliseconds, made unique so that two requests never share one. */
function nextNonce(): number {
  lastNonce = Math.max(Date.now(), lastNonce + 1);
  return lastNonce;
}

/** The time, renewed every minute, for the relative times and the recent filter. */
function useMinuteClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 60_000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

function useToast() {
  const [text, setText] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const notify = useCallback((next: string) => {
    clearTimeout(timer.current);
    setText(next);
    timer.current = setTimeout(() => setText(''), TOAST_MS);
  }, []);
  useEffect(() => () => clearTimeout(timer.current), []);
  return { text, notify };
}

export function App() {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const { text: toastText, notify } = useToast();

  const [activeNavigation, setActiveNavigation] = useState<NavigationId>('workspace');
  const [activeSystem, setActiveSystem] = useState<ChartSystem>('bazi');
  const [activeTab, setActiveTab] = useState<BaziChartTab>('basic');
  const [apiHealth, setApiHealth] = useState<ApiHealthState>(null);
  const [runtime, setRuntime] = useState<RuntimeInfo>(INITIAL_RUNTIME_INFO);
  const [account, accountEvent] = useAccountScope();
  const hasSession = account.hasSession;
  const [unreadCount, setUnreadCount] = useAccountState(account.key, 0);
  // Raised each time the parameters panel is asked for; read by the inspector.
  const [parameterRequestNonce, setParameterRequestNonce] = useState(0);
  const [inspection, setInspection] = useState<Inspection | null>(null);
  const [fortuneContext, setFortuneContext] = useState<FortuneContext | null>(null);
  // What the frame keeps for the signed-in account goes with it.
  const [baziReportTarget, setBaziReportTarget] = useAccountState<{ nonce: number; reportType: string } | null>(account.key, null);
  const [reportTarget, setReportTarget] = useAccountState<ReportTarget | null>(account.key, null);
  const [accountTarget, setAccountTarget] = useAccountState<AccountTarget | null>(account.key, null);
  const [editorState, setEditorState] = useAccountState<EditorState | null>(account.key, null);
  const [authDialogOpen, setAuthDialogOpen] = useState(false);
  const searchInputRef = useRef<HTMLInputElement>(null);

  const clearInspection = useCallback(() => {
    setInspection(null);
    setFortuneContext(null);
  }, []);
  const loseSessionQuietly = useCallback(() => accountEvent('signedOut'), [accountEvent]);

  const library = useRecordLibrary({ hasSession, language, notify, t, onSessionLost: loseSessionQuietly, clearInspection });
  const { library: lib, selectedRecord, reset: resetRecords, loadRecords } = library;

  const baziState = useBaziSettings(selectedRecord, notify);
  const [inspectorChange, setInspectorChange] = useState<{ collapsed: boolean; width: number } | null>(null);
  const inspector = inspectorChange ?? { collapsed: baziState.inspectorCollapsed, width: baziState.inspectorWidth };

  const shownUnread = hasSession ? unreadCount : 0;

  // ---- session -------------------------------------------------------------

  const expireSession = useCallback(() => {
    accountEvent('signedOut');
    setAuthDialogOpen(true);
    resetRecords('empty');
    notify(t('record.sessionExpired'));
  }, [accountEvent, notify, resetRecords, t]);

  // Start-up and every language change: the build's facts and the session.
  useEffect(() => {
    let live = true;
    runtimeInfo()
      .then((info) => live && setRuntime(info))
      .catch(() => undefined);
    ensureSession(language)
      .then((status) => {
        if (!live) return;
        accountEvent(status.signedIn ? 'stillSignedIn' : 'signedOut');
        if (!status.signedIn) resetRecords('empty');
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [accountEvent, language, resetRecords]);

  useSessionLoops(hasSession, language, {
    onCheckSignedOut: () => {
      accountEvent('signedOut');
      resetRecords('empty');
      notify(t('record.sessionExpired'));
    },
    onSessionLost: expireSession,
    onUnreadCount: setUnreadCount,
  }, account.key);

  // The chart area's module is wanted as soon as records may arrive.
  useEffect(() => {
    if (hasSession) preloadChartArea();
  }, [hasSession]);

  const hasSessionRef = useRef(hasSession);
  useLayoutEffect(() => {
    hasSessionRef.current = hasSession;
  });

  const onSignedIn = useCallback(
    (name: string | null) => {
      const trimmed = (name ?? '').trim();
      notify(trimmed ? t('app.loginSuccessNamed', { name: trimmed }) : t('app.loginSuccess'));
      // Already signed in, perhaps as another account: the list starts again; otherwise signing in loads it.
      if (hasSessionRef.current) {
        resetRecords('empty');
        void loadRecords();
      }
      accountEvent('signedIn');
    },
    [accountEvent, loadRecords, notify, resetRecords, t],
  );

  const onSignOut = useCallback(() => {
    signOut()
      .then(() => {
        accountEvent('signedOut');
        resetRecords('empty');
        notify(t('app.signedOut'));
      })
      .catch((failure: unknown) => notify(failure instanceof Error && failure.message ? failure.message : t('app.signOutFailed')));
  }, [accountEvent, notify, resetRecords, t]);

  const openSignIn = useCallback(() => setAuthDialogOpen(true), []);

  // ---- navigation ----------------------------------------------------------

  const navigateFromRail = useCallback((id: NavigationId) => {
    setAccountTarget(null);
    setReportTarget(null);
    if (id === 'workspace') setBaziReportTarget(null);
    setActiveNavigation(id);
  }, [setAccountTarget, setBaziReportTarget, setReportTarget]);

  const onAddRecord = useCallback(() => {
    setActiveNavigation('workspace');
    if (!hasSessionRef.current) {
      setAuthDialogOpen(true);
      notify(t('record.signInToCreate'));
      return;
    }
    setEditorState({ mode: 'create', record: null });
  }, [notify, setEditorState, t]);

  const onEditRecord = useCallback(() => {
    if (!selectedRecord) return;
    if (!hasSession || lib.source !== 'server') {
      if (hasSession) notify(t('canvas.demoEditUnavailable'));
      else {
        notify(t('record.signInToEdit'));
        setAuthDialogOpen(true);
      }
      return;
    }
    if (selectedRecord.isDefault) {
      setAccountTarget({ nonce: nextNonce(), view: 'overview' });
      setActiveNavigation('settings');
      return;
    }
    setEditorState({ mode: 'edit', record: selectedRecord });
  }, [hasSession, lib.source, notify, selectedRecord, setAccountTarget, setEditorState, t]);

  const addRecordRef = useRef(onAddRecord);
  useLayoutEffect(() => {
    addRecordRef.current = onAddRecord;
  });

  // Shortcuts: Ctrl with 1 to 5, K (search the records) and N (new record).
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutAction(event);
      if (!action) return;
      event.preventDefault();
      if (action.kind === 'navigate') {
        setActiveNavigation(action.id);
        // The focus follows to the chosen workspace's rail button, ahead of the
        // hand-off that would otherwise place it on the rail's first one.
        requestAnimationFrame(() => document.querySelector<HTMLElement>(`.rail-button[data-nav="${action.id}"]`)?.focus());
      } else if (action.kind === 'addRecord') addRecordRef.current();
      else {
        setActiveNavigation('workspace');
        requestAnimationFrame(() => searchInputRef.current?.focus());
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  useEffect(() => {
    document.title = `${t('app.brand')} · ${t('app.windowTitle')}`;
  }, [t, language]);

  // ---- bazi settings and inspector -----------------------------------------

  const storeInspector = useCallback(
    (collapsed: boolean, width: number) => {
      setInspectorChange({ collapsed, width });
      setDesktopBaziInspectorPreferences(collapsed, width).catch(() => notify(t('parameters.preferenceSaveFailed')));
    },
    [notify, t],
  );
  const onCollapsedChange = useCallback((collapsed: boolean) => storeInspector(collapsed, inspector.width), [inspector.width, storeInspector]);
  // While dragging the width is only shown; the end of the drag stores it.
  const onInspectorWidthPreview = useCallback((width: number) => setInspectorChange({ collapsed: inspector.collapsed, width }), [inspector.collapsed]);
  const onInspectorWidthCommit = useCallback((width: number) => storeInspector(inspector.collapsed, width), [inspector.collapsed, storeInspector]);
  const onOpenParameters = useCallback(() => {
    setParameterRequestNonce((n) => n + 1);
    if (inspector.collapsed) onCollapsedChange(false);
  }, [inspector.collapsed, onCollapsedChange]);

  // ---- API check -----------------------------------------------------------

  const onCheckApi = useCallback(() => {
    setApiHealth('checking');
    checkApiHealth()
      .then((reply) => {
        if (reply === undefined) {
          setApiHealth(null);
          notify(t('app.apiDesktopOnly'));
          return;
        }
        setApiHealth(readApiHealth(reply) ?? { latencyMs: 0, reachable: false, statusCode: null });
      })
      .catch((failure: unknown) => {
        setApiHealth({ latencyMs: 0, reachable: false, statusCode: null });
        notify(failure instanceof Error && failure.message ? failure.message : t('app.apiCheckFailed'));
      });
  }, [notify, t]);

  // ---- views ---------------------------------------------------------------

  const now = useMinuteClock();
  const shownRecords = useMemo(
    () => visibleRecords(lib.records, { category: library.activeCategory, query: library.query, view: library.activeView }, now),
    [lib.records, library.activeCategory, library.query, library.activeView, now],
  );

  const workspaceProps: FrameWorkspaceProps<ChartRecord, LibrarySource> = {
    hasSession,
    onNotify: notify,
    onRequireAuth: openSignIn,
    onSessionExpired: expireSession,
    onOpenBaziReport: (reportType) => {
      setActiveSystem('bazi');
      setActiveTab('professional');
      setBaziReportTarget({ nonce: nextNonce(), reportType });
      setActiveNavigation('workspace');
    },
    onOpenNavigation: setActiveNavigation,
    onOpenReport: ({ id, reportType }) => {
      setReportTarget({ id, reportType, nonce: nextNonce() });
      setActiveNavigation('reports');
    },
    onOpenFeedback: (feedbackId) => {
      setAccountTarget({ nonce: nextNonce(), view: 'feedback', feedbackId });
      setActiveNavigation('settings');
    },
    onOpenWallet: () => {
      setAccountTarget({ nonce: nextNonce(), view: 'wallet' });
      setActiveNavigation('settings');
    },
    onUnreadCountChange: setUnreadCount,
    onSignOut,
    onAccountChanged: () => {
      if (hasSession) void loadRecords({ quiet: true });
    },
    records: lib.records,
    recordSource: lib.source,
    selectedRecord,
    runtime,
    initialTarget: reportTarget,
    initialView: accountTarget?.view ?? 'overview',
    initialFeedbackId: accountTarget?.feedbackId,
  };

  const toWorkspace = () => setActiveNavigation('workspace');
  const moduleMode = activeNavigation !== 'workspace';
  const gridClass = [
    'workspace-grid',
    moduleMode ? 'module-mode' : '',
    !moduleMode && activeSystem === 'bazi' && inspector.collapsed ? 'bazi-inspector-collapsed' : '',
  ]
    .filter(Boolean)
    .join(' ');
  const loadingFailed = <div className="module-loading">{t('modules.loadFailed')}</div>;

  const chartArea = () => {
    if (!selectedRecord) {
      return <RecordEmptyWorkspace hasSession={hasSession} source={lib.source} onAddRecord={onAddRecord} onSignIn={openSignIn} />;
    }
    if (activeSystem === 'ziwei') {
      return (
        <ModuleBoundary key={`ziwei@${account.key}`} fallback={loadingFailed}>
          <Suspense fallback={<div className="module-loading record-module-loading">{t('ziweiDesktop.title')}</div>}>
            <ZiweiWorkspace
              record={selectedRecord}
              hasSession={hasSession}
              onNotify={notify}
              onRequireAuth={openSignIn}
              onSessionExpired={expireSession}
            />
          </Suspense>
        </ModuleBoundary>
      );
    }
    return (
      <ModuleBoundary key={`bazi@${account.key}`} fallback={loadingFailed}>
        <Suspense fallback={<div className="module-loading record-module-loading">{t('record.loadingTitle')}</div>}>
          <BaziRecordWorkspace
            record={selectedRecord}
            settings={baziState.settings}
            activeTab={activeTab}
            onTabChange={setActiveTab}
            inspection={inspection}
            onInspect={setInspection}
            onFortuneContextChange={setFortuneContext}
            fortuneContext={fortuneContext?.recordId === selectedRecord.id ? fortuneContext : null}
            hasSession={hasSession}
            onRequireAuth={openSignIn}
            onSessionExpired={expireSession}
            recordSource={lib.source}
            mutationPending={library.mutationPending}
            onNotify={notify}
            onEditRecord={onEditRecord}
            onDeleteRecord={() => void library.deleteSelected()}
            onOpenParameters={onOpenParameters}
            inspectorCollapsed={inspector.collapsed}
            onCollapsedChange={onCollapsedChange}
            inspectorWidth={inspector.width}
            onInspectorWidthPreview={onInspectorWidthPreview}
            onInspectorWidthCommit={onInspectorWidthCommit}
            parameterRequest={parameterRequestNonce}
            reportTarget={baziReportTarget}
            onSettingsChange={baziState.changeSettings}
          />
        </Suspense>
      </ModuleBoundary>
    );
  };

  const moduleView = (id: NavigationId) => {
    const entry = id in WORKSPACE_VIEWS ? WORKSPACE_VIEWS[id as WorkspaceId] : undefined;
    if (!entry?.view) return <ModuleLanding key={id} moduleId={id} onReturn={toWorkspace} />;
    const View = entry.view;
    const request = id === 'reports' ? `-${reportTarget?.nonce ?? 0}` : id === 'settings' ? `-${accountTarget?.nonce ?? 0}` : '';
    // A change of account mounts the view afresh: nothing of the one that left stays in it.
    const key = `${id}${request}@${account.key}`;
    return (
      <ModuleBoundary key={key} fallback={loadingFailed}>
        <Suspense fallback={<div className="module-loading">{t(entry.fallbackKey)}</div>}>
          <View {...workspaceProps} />
        </Suspense>
      </ModuleBoundary>
    );
  };

  return (
    <div className="desktop-shell" data-session={hasSession ? 'signed-in' : 'signed-out'} data-view={activeNavigation}>
      <header className="app-titlebar">
        <span>{t('app.brand')}</span>
        <i />
        <strong>{t('app.windowTitle')}</strong>
        <span className="titlebar-context">
          {t(runtime.platform === 'web-preview' ? 'app.browserPreview' : 'app.safeHost')}
        </span>
        <LanguageSwitcher />
      </header>

      <div className={gridClass} style={{ '--bazi-inspector-width': `${inspector.width}px` } as CSSProperties}>
        <NavigationRail activeId={activeNavigation} messageUnreadCount={shownUnread} onNavigate={navigateFromRail} />
        {moduleMode ? (
          moduleView(activeNavigation)
        ) : (
          <>
            <RecordSidebar
              activeCategory={library.activeCategory}
              activeSystem={activeSystem}
              activeView={library.activeView}
              allRecordCount={lib.allRecordCount}
              canLoadMore={lib.source === 'server' && lib.page < lib.totalPages}
              hasSession={hasSession}
              isLoadingMore={lib.isLoadingMore}
              onAddRecord={onAddRecord}
              onCategoryChange={library.setActiveCategory}
              onLoadMore={library.loadMore}
              onQueryChange={library.setQuery}
              onSelectRecord={library.selectRecord}
              onSystemChange={setActiveSystem}
              onViewChange={library.setActiveView}
              query={library.query}
              recordSource={lib.source}
              records={shownRecords}
              searchInputRef={searchInputRef}
              selectedRecordId={lib.selectedRecordId}
              now={now}
            />
            {chartArea()}
          </>
        )}
      </div>

      <StatusBar apiHealth={apiHealth} hasSession={hasSession} onCheckApi={onCheckApi} onOpenLogin={openSignIn} onSignOut={onSignOut} runtime={runtime} />

      {editorState && (
        <ModuleBoundary fallback={null}>
          <Suspense fallback={null}>
            <RecordEditorDialog
              key={`${editorState.mode}-${editorState.record?.id ?? ''}`}
              mode={editorState.mode}
              record={editorState.record}
              onSave={library.saveRecord}
              onClose={() => setEditorState(null)}
            />
          </Suspense>
        </ModuleBoundary>
      )}
      {authDialogOpen && (
        <ModuleBoundary fallback={null}>
          <Suspense fallback={null}>
            <AuthDialog onClose={() => setAuthDialogOpen(false)} onSignedIn={onSignedIn} />
          </Suspense>
        </ModuleBoundary>
      )}

      <div className={toastText ? 'toast visible' : 'toast'} role="status" aria-live="polite">
        {toastText}
      </div>
    </div>
  );
}

interface RecordEmptyWorkspaceProps {
  hasSession: boolean;
  source: LibrarySource;
  onAddRecord: () => void;
  onSignIn: () => void;
}

/** The chart area with no record: loading, an empty library, or signed out. */
function RecordEmptyWorkspace({ hasSession, source, onAddRecord, onSignIn }: RecordEmptyWorkspaceProps) {
  const { t } = useTranslation();
  const loading = source === 'loading';
  const state = loading ? 'loading' : hasSession ? 'empty' : 'signedOut';
  const heading = { loading: 'record.loadingTitle', empty: 'record.emptyLibrary', signedOut: 'record.signedOutEmpty' }[state];
  const copy = { loading: 'record.loadingDescription', empty: 'record.emptyLibraryDescription', signedOut: 'record.signedOutEmptyDescription' }[state];
  return (
    <section className="record-empty-workspace" data-state={state}>
      <Icon name={loading ? 'clock' : 'records'} size={27} />
      <p className="eyebrow">{t(hasSession ? 'record.emptyEyebrow' : 'record.privacyEyebrow').toLocaleUpperCase()}</p>
      <h2>{t(heading)}</h2>
      <p>{t(copy)}</p>
      {!loading &&
        (hasSession ? (
          <button type="button" className="primary-button" onClick={onAddRecord}>
            <Icon name="plus" size={15} />
            {t('record.createFirst')}
          </button>
        ) : (
          <button type="button" className="primary-button" onClick={onSignIn}>
            <Icon name="user" size={15} />
            {t('record.signIn')}
          </button>
        ))}
      {!hasSession && (
        <small>
          <Icon name="check" size={13} />
          {t('record.emptyPrivacy')}
        </small>
      )}
    </section>
  );
}
