// The divination section: the casting tools side by side behind one tool
// ribbon, the last tool remembered in the desktop preferences. Each tool view
// is mounted only while it is selected.
import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FrameWorkspaceProps } from '../shared/workspace';
import { getDesktopPreferences, setDesktopDivinationTool } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { DailyHexagramView } from './DailyHexagramView';
import { useHexagramBook } from './hexagramBook';
import { HexagramLibrary } from './HexagramLibrary';
import { TabList } from '../shared/TabList';

export type YijingMode = 'daily' | 'library';

export interface YijingToolProps {
  hasSession: boolean;
  onNotify: (text: string) => void;
  onSessionExpired: () => void;
}

export function YijingTool({ hasSession, onNotify, onSessionExpired }: YijingToolProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const book = useHexagramBook(language);
  const [mode, setMode] = useState<YijingMode>('daily');
  return (
    <section className="yijing-tool" data-mode={mode}>
      <TabList className="yijing-mode-switch" aria-label={t('workshop.tool.yijing.title')}>
        {(['daily', 'library'] as const).map((id) => (
          <button key={id} type="button" role="tab" data-mode={id} aria-selected={mode === id} className={mode === id ? 'yijing-mode selected' : 'yijing-mode'} onClick={() => setMode(id)}>
            {t(`yijing.mode.${id}`)}
          </button>
        ))}
      </TabList>
      {mode === 'daily' ? (
        <DailyHexagramView book={book} language={language} signedIn={hasSession} onNotify={onNotify} onSessionExpired={onSessionExpired} />
      ) : book ? (
        <HexagramLibrary book={book} language={language} />
      ) : (
        <p className="yijing-loading">{t('yijing.content.loading')}</p>
      )}
    </section>
  );
}

const LiuyaoTool = lazy(() => import('./LiuyaoTool'));
const MeihuaTool = lazy(() => import('./MeihuaTool'));
const XiaoLiuRenTool = lazy(() => import('./XiaoLiuRenTool'));
const QimenTool = lazy(() => import('./qimen/QimenTool'));

export type DivinationToolId = 'yijing' | 'xiaoliuren' | 'liuyao' | 'meihua' | 'qimen';

interface ToolEntry {
  id: DivinationToolId;
  accent: string;
  icon: string;
}

/**
 * The ribbon, in order. The accents reach the page through the style sheet's
 * `[data-tool]` rules, never an inline style: WebKitGTK keeps memory for each
 * element made with an inline custom property (and more for the elements that
 * inherit it), so a workspace opened again and again grew without end.
 */
export const DIVINATION_TOOLS: readonly ToolEntry[] = [
  { id: 'yijing', accent: '#a54531', icon: 'academy' },
  { id: 'xiaoliuren', accent: '#9b5a32', icon: 'clock' },
  { id: 'liuyao', accent: '#2f7471', icon: 'more' },
  { id: 'meihua', accent: '#9c4054', icon: 'sparkles' },
  { id: 'qimen', accent: '#4859a8', icon: 'workspace' },
];

function isToolId(value: unknown): value is DivinationToolId {
  return DIVINATION_TOOLS.some((tool) => tool.id === value);
}

export default function DivinationWorkspace(props: FrameWorkspaceProps) {
  const { t } = useTranslation();
  const [tool, setTool] = useState<DivinationToolId>('yijing');
  const clicked = useRef(false);
  const notify = useRef(props.onNotify);
  useEffect(() => {
    notify.current = props.onNotify;
  });

  useEffect(() => {
    let live = true;
    getDesktopPreferences().then(
      (preferences) => {
        // A tool the user already picked wins over the stored one.
        if (live && !clicked.current && isToolId(preferences.divinationTool)) setTool(preferences.divinationTool);
      },
      () => {
        if (live) notify.current(t('workshop.tool.preferenceFailed'));
      },
    );
    return () => {
      live = false;
    };
  }, [t]);

  const choose = (id: DivinationToolId) => {
    clicked.current = true;
    setTool(id);
    setDesktopDivinationTool(id).catch(() => notify.current(t('workshop.tool.preferenceFailed')));
  };

  const toolProps = { hasSession: props.hasSession, onNotify: props.onNotify, onRequireAuth: props.onRequireAuth, onSessionExpired: props.onSessionExpired };
  return (
    <div className="divination-workspace" data-tool={tool}>
      <nav className="divination-ribbon" aria-label={t('workshop.tool.ribbon')}>
        {DIVINATION_TOOLS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            className={entry.id === tool ? 'divination-ribbon-tool selected' : 'divination-ribbon-tool'}
            data-tool={entry.id}
            data-icon={entry.icon}
            aria-pressed={entry.id === tool}
            onClick={() => choose(entry.id)}
          >
            <strong>{t(`workshop.tool.${entry.id}.title`)}</strong>
            <small>{t(`workshop.tool.${entry.id}.description`)}</small>
          </button>
        ))}
      </nav>
      <div className="divination-tool-area">
        <Suspense fallback={<p className="workshop-loading">{t('workshop.form.calculating')}</p>}>
          {tool === 'yijing' ? (
            <YijingTool hasSession={props.hasSession} onNotify={props.onNotify} onSessionExpired={props.onSessionExpired} />
          ) : tool === 'liuyao' ? (
            <LiuyaoTool {...toolProps} />
          ) : tool === 'meihua' ? (
            <MeihuaTool {...toolProps} />
          ) : tool === 'qimen' ? (
            <QimenTool {...toolProps} />
          ) : (
            <XiaoLiuRenTool {...toolProps} />
          )}
        </Suspense>
      </div>
    </div>
  );
}
