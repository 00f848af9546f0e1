import { useTranslation } from 'react-i18next';
import { Icon, isIconName } from '../shared/Icon';

export interface ModuleLandingProps {
  moduleId: string;
  onReturn: () => void;
}

const upper = (text: string) => text.toLocaleUpperCase();

/** The landing page of a module whose workspace is not part of this build yet. */
export function ModuleLanding({ moduleId, onReturn }: ModuleLandingProps) {
  const { t } = useTranslation();
  const key = (part: string) => `modules.${moduleId}.${part}`;
  const title = t(key('title'));
  return (
    <section className="module-landing" data-module={moduleId} aria-labelledby="module-landing-title">
      <div className="module-rail-copy">
        <p className="eyebrow">{upper(t(key('eyebrow')))}</p>
        <h1 id="module-landing-title">{title}</h1>
        <p>{t(key('description'))}</p>
        <ol className="module-list">
          {(['item1', 'item2', 'item3'] as const).map((item, index) => (
            <li key={item}>
              <span>{`0${index + 1}`}</span>
              {t(key(item))}
            </li>
          ))}
        </ol>
      </div>
      <div className="module-preview">
        <span className="module-symbol">
          <Icon name={isIconName(moduleId) ? moduleId : 'sparkles'} size={42} />
        </span>
        <p className="eyebrow">{upper(t('modules.previewEyebrow'))}</p>
        <h2>{t('modules.plannedTitle', { module: title })}</h2>
        <p>{t('modules.plannedDescription')}</p>
        <p className="module-unavailable" role="note">
          <Icon name="clock" size={13} />
          {t('modules.notAvailable')}
        </p>
        <button type="button" className="primary-button" onClick={onReturn}>
          <Icon name="back" size={15} />
          {t('modules.return')}
        </button>
      </div>
    </section>
  );
}
