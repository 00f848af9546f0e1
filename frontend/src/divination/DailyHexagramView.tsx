// The daily hexagram: a deck to draw from once a day, then the day's
// hexagram with its reading and, when signed in, the service's analysis.
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../i18n/languages';
import { Icon } from '../shared/Icon';
import { SafeRichText } from '../shared/SafeRichText';
import { hasAccountReading } from './dailyHexagram';
import { drawDate, formatDrawTime, formatFullDate, sexagenaryText } from './drawTime';
import type { HexagramBook } from './hexagramBook';
import { HexagramHero, ReadingTabs } from './HexagramReading';
import { useDailyHexagram } from './useDailyHexagram';
import { useHexagramContent } from './useHexagramContent';

export interface DailyHexagramViewProps {
  book: HexagramBook | null;
  language: SupportedLanguage;
  signedIn: boolean;
  onNotify: (text: string) => void;
  onSessionExpired: () => void;
}

function Disclaimer() {
  const { t } = useTranslation();
  return <p className="daily-disclaimer">{t('common:dailyHexagram.dailyHexagramTip')}</p>;
}

export function DailyHexagramView({ book, language, signedIn, onNotify, onSessionExpired }: DailyHexagramViewProps) {
  const { t } = useTranslation();
  const daily = useDailyHexagram(signedIn, language, book, { onNotifyKey: (key) => onNotify(t(key)), onSessionExpired });
  const { content, imageDataUrl, loading } = useHexagramContent(daily.hexagram, language);

  // A kept draw waits for the texts of its hexagram rather than showing the deck again.
  if (daily.hydrating || (daily.state && !(daily.hexagram && content))) {
    return (
      <div className="daily-hexagram daily-placeholder" data-phase="hydrating">
        <p>{t('yijing.daily.saved')}</p>
      </div>
    );
  }

  if (daily.state && daily.hexagram && content) {
    const state = daily.state;
    const drawn = drawDate(state.startTime);
    const chinese = language === 'zh-Hans' || language === 'zh-Hant';
    const drawTime = drawn ? formatDrawTime(drawn, language) : state.dateKey;
    const main = chinese ? (sexagenaryText(drawn ?? new Date(), language) ?? drawTime) : drawTime;
    const below = chinese ? drawTime : t('yijing.daily.savedHint');
    // Signed out, no account's reading is shown.
    const account = signedIn && hasAccountReading(state, language);
    return (
      <div className="daily-hexagram daily-result" data-phase="result" data-date={state.dateKey} data-number={daily.hexagram.number}>
        <div className="daily-result-bar">
          <span className="daily-saved-mark">
            <Icon name="check" size={16} />
            {t('yijing.daily.saved')}
          </span>
          <div className="daily-result-time">
            <strong>{main}</strong>
            <small>{below}</small>
          </div>
          {account ? <span className="daily-account-badge">{t('yijing.daily.account')}</span> : null}
        </div>
        <HexagramHero content={content} hexagram={daily.hexagram} imageDataUrl={imageDataUrl} loading={loading} />
        {account ? (
          <details className="daily-account">
            <summary>{t('yijing.daily.account')}</summary>
            <SafeRichText content={state.accountInterpretation ?? ''} />
          </details>
        ) : null}
        <ReadingTabs key={daily.hexagram.number} content={content} daily hexagram={daily.hexagram} language={language} />
        <Disclaimer />
      </div>
    );
  }

  const today = new Date();
  const title = t('common:dailyHexagram.dailyHexagram');
  return (
    <div className="daily-hexagram daily-draw" data-phase={daily.drawing ? 'drawing' : 'draw'}>
      <div className="daily-stage">
        <div className="daily-date-mark">
          <span>{formatFullDate(today, language)}</span>
          <b aria-hidden="true">卜</b>
        </div>
        <button
          type="button"
          className="daily-deck"
          data-state={daily.drawing ? 'drawing' : 'rest'}
          aria-label={t('yijing.daily.deckLabel')}
          disabled={daily.drawing}
          onClick={daily.draw}
        >
          <span className="daily-card back left" />
          <span className="daily-card back right" />
          <span className="daily-card front" />
        </button>
        <h2>{title}</h2>
        <p className="daily-prompt">{t(daily.drawing ? 'yijing.daily.drawing' : 'yijing.daily.prompt')}</p>
        <button type="button" className="primary-button daily-draw-button" disabled={daily.drawing} onClick={daily.draw}>
          {t(daily.drawing ? 'yijing.daily.drawing' : 'yijing.daily.draw')}
        </button>
      </div>
      <aside className="daily-guide">
        <span className="eyebrow">{t('yijing.daily.eyebrow')}</span>
        <h3>{title}</h3>
        <p>{t('yijing.daily.description')}</p>
        <ul className="daily-facts">
          <li>{t('yijing.daily.once')}</li>
          <li>{t('yijing.daily.layers')}</li>
          <li>{t('yijing.daily.local')}</li>
        </ul>
        <ol className="daily-steps">
          <li>{t('yijing.daily.prompt')}</li>
          <li>{t('yijing.daily.draw')}</li>
          <li>{t('yijing.daily.layers')}</li>
        </ol>
        <Disclaimer />
      </aside>
    </div>
  );
}
