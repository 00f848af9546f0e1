// The academy: three tabs (books, courses, news), each a list, a reader and a
// contents column. Only the shown tab lives; opening one again loads afresh.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AcademyCoursesView } from './AcademyCoursesView';
import { AcademyLibraryView } from './AcademyLibraryView';
import { AcademyNewsView } from './AcademyNewsView';
import { TabList } from '../shared/TabList';

type AcademyTab = 'books' | 'courses' | 'news';

const TABS: readonly { id: AcademyTab; label: string }[] = [
  { id: 'books', label: 'academy:navigation.library' },
  { id: 'courses', label: 'academy:navigation.courses' },
  { id: 'news', label: 'news:navigation.title' },
];

export function AcademyWorkspace() {
  const { t } = useTranslation();
  const [tab, setTab] = useState<AcademyTab>('books');
  return (
    <div className="academy-shell" data-tab={tab}>
      <TabList nav className="academy-section-tabs" aria-label={t('academy:navigation.title')}>
        {TABS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            data-tab={entry.id}
            className={entry.id === tab ? 'selected' : undefined}
            aria-current={entry.id === tab ? 'page' : undefined}
            onClick={() => setTab(entry.id)}
          >
            {t(entry.label)}
          </button>
        ))}
      </TabList>
      {tab === 'books' ? <AcademyLibraryView /> : tab === 'courses' ? <AcademyCoursesView /> : <AcademyNewsView />}
    </div>
  );
}

export default AcademyWorkspace;
