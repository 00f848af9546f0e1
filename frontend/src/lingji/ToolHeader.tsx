// The header of a tool view: back to the catalogue, the tool's mark, eyebrow,
// title and description. Kept apart so the hub loads it without the views.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';

export function ToolHeader(props: { eyebrow: string; title: string; description: string; mark: ReactNode; onBack: () => void; children?: ReactNode }) {
  const { t } = useTranslation();
  return (
    <header className="tool-view-header">
      <button type="button" className="tool-back" onClick={props.onBack}>
        <Icon name="back" />
        <span>{t('lingji.backToCatalog')}</span>
      </button>
      <span className="tool-mark" aria-hidden="true">
        {props.mark}
      </span>
      <div className="tool-view-heading">
        <small>{props.eyebrow}</small>
        <h1>{props.title}</h1>
        <p>{props.description}</p>
      </div>
      {props.children}
    </header>
  );
}

