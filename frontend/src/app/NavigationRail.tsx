import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';
import { RAIL_ITEMS, unreadBadge, type NavigationId, type RailItem } from './navigation';

export interface NavigationRailProps {
  activeId: NavigationId;
  messageUnreadCount?: number;
  onNavigate: (id: NavigationId) => void;
}

export function NavigationRail({ activeId, messageUnreadCount = 0, onNavigate }: NavigationRailProps) {
  const { t } = useTranslation();
  const button = (item: RailItem) => {
    const label = t(item.labelKey);
    const unread = item.id === 'messages' && messageUnreadCount > 0;
    const title = [label, unread ? `${messageUnreadCount} ${t('messages.unread')}` : null, item.shortcut]
      .filter((part) => part !== null)
      .join(' · ');
    return (
      <button
        key={item.id}
        type="button"
        className="rail-button"
        data-nav={item.id}
        aria-current={item.id === activeId ? 'page' : undefined}
        title={title}
        onClick={() => onNavigate(item.id)}
      >
        <span className="rail-icon">
          <Icon name={item.icon} size={19} />
          {unread && <b className="rail-unread">{unreadBadge(messageUnreadCount)}</b>}
        </span>
        <span>{label}</span>
      </button>
    );
  };
  return (
    <nav className="navigation-rail" aria-label={t('nav.aria')}>
      <div className="brand-mark" title={t('nav.brandTitle')}>
        <img src="/zuvo-mark.svg" width={42} height={42} alt={t('app.brand')} />
      </div>
      <div className="rail-items">{RAIL_ITEMS.filter((entry) => entry.place === 'items').map(button)}</div>
      <div className="rail-footer">{RAIL_ITEMS.filter((entry) => entry.place === 'footer').map(button)}</div>
    </nav>
  );
}
