// One image of a ticket or a message: asked of the host by index when it
// mounts or its target changes; a late answer for an old target is dropped.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { loadFeedbackImage } from '../host/commands';
import { Icon } from '../shared/Icon';

export interface FeedbackImageTileProps {
  feedbackId: number;
  index: number;
  locale: string;
  messageId?: number;
  onPreview: (dataUrl: string) => void;
}

type TileState = { kind: 'image'; dataUrl: string } | { kind: 'expired' };

export function FeedbackImageTile({ feedbackId, index, locale, messageId, onPreview }: FeedbackImageTileProps) {
  const { t } = useTranslation();
  // An answer belongs to the target it was asked for; another target reads as loading.
  const target = `${feedbackId}/${messageId ?? ''}/${index}/${locale}`;
  const [answer, setAnswer] = useState<{ target: string; state: TileState } | null>(null);
  const state: TileState | { kind: 'loading' } = answer?.target === target ? answer.state : { kind: 'loading' };

  useEffect(() => {
    let current = true;
    loadFeedbackImage({ feedbackId, index, locale, ...(messageId === undefined ? {} : { messageId }) }).then(
      (reply) => {
        if (!current || reply === undefined) return;
        setAnswer({ target, state: reply.dataUrl ? { kind: 'image', dataUrl: reply.dataUrl } : { kind: 'expired' } });
      },
      () => {
        if (current) setAnswer({ target, state: { kind: 'expired' } });
      },
    );
    return () => {
      current = false;
    };
  }, [feedbackId, index, locale, messageId, target]);

  if (state.kind === 'image') {
    return (
      <button type="button" className="feedback-tile" aria-label={t('feedback:screenshots')} onClick={() => onPreview(state.dataUrl)}>
        <img src={state.dataUrl} alt="" />
      </button>
    );
  }
  return (
    <span className="feedback-tile feedback-tile-placeholder" data-state={state.kind}>
      <Icon name="image" size={18} />
      <span>{state.kind === 'expired' ? t('feedbackDesktop.imageExpired') : '…'}</span>
    </span>
  );
}
