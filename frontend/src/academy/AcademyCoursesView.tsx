// The courses tab: the course list with its filters and search, the reader
// with a course's head and the chosen lesson's player, and the lessons on the right.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getAcademyCourse, getAcademyVideoSource, listAcademyCourseCategories, listAcademyCourses, listAcademyLessons } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { AcademyCoursesInput, DesktopAcademyCourse, DesktopAcademyCourseCategory, DesktopAcademyLesson } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { byLastId, useCategories, useDetailWithPages, useLoaded, usePagedList } from './academyHooks';
import { twoDigits } from './academyModel';
import { AcademyHeader, ContentsColumn, FilterButton, ListColumn, ReaderEmpty, RetryButton, SearchForm, useRetryCounter } from './AcademyParts';

function coursesInput(categoryId: number | null, keyword: string, lastId: number | null): AcademyCoursesInput {
  return {
    ...(categoryId !== null ? { categoryId } : {}),
    ...(keyword !== '' ? { keyword } : {}),
    ...(lastId !== null ? { lastId } : {}),
  };
}

/**
 * A lesson's player, mounted afresh for every lesson (and language), so each
 * asks for its own source and gets a new video element. A preview lesson asks
 * for the preview stream, which needs no session.
 */
function LessonVideo({ lesson, language }: { lesson: DesktopAcademyLesson; language: string }) {
  const { t } = useTranslation();
  const source = useLoaded<string>(JSON.stringify([lesson.id, language]), async () => {
    const url = await getAcademyVideoSource({ lessonId: lesson.id, locale: language, preview: lesson.isFree || lesson.isFreePreview });
    return url || undefined;
  });
  const [media, setMedia] = useState<'waiting' | 'ready' | 'failed'>('waiting');
  const error = source.failed || media === 'failed';
  const loading = !error && (source.loading || (source.value !== null && media === 'waiting'));
  return (
    <div className="academy-video-shell" data-state={error ? 'error' : loading ? 'loading' : 'ready'}>
      {source.value !== null ? (
        <video
          key={lesson.id}
          src={source.value}
          poster={lesson.thumbnailUrl ?? undefined}
          controls
          playsInline
          preload="metadata"
          onCanPlay={() => setMedia((state) => (state === 'failed' ? state : 'ready'))}
          onLoadedMetadata={() => setMedia((state) => (state === 'failed' ? state : 'ready'))}
          onError={() => setMedia('failed')}
        />
      ) : (
        <div className="academy-video-pending" aria-hidden="true" />
      )}
      {loading ? (
        <p className="academy-video-status" role="status">
          {t('academyDesktop.videoLoading')}
        </p>
      ) : null}
      {error ? (
        <p className="academy-video-status" role="alert">
          {t('academyDesktop.videoError')}
        </p>
      ) : null}
    </div>
  );
}

interface LessonPick {
  courseKey: string | null;
  id: number | null;
}

export function AcademyCoursesView() {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const inHost = isDesktopHost();
  const [categoryId, setCategoryId] = useState<number | null>(null);
  const [keyword, setKeyword] = useState('');
  const [listRetry, retryList] = useRetryCounter();
  const [courseRetry, retryCourse] = useRetryCounter();
  const [pick, setPick] = useState<LessonPick>({ courseKey: null, id: null });

  const categories = useCategories<DesktopAcademyCourseCategory>(inHost ? language : null, () => listAcademyCourseCategories({ locale: language }));

  const listKey = inHost ? JSON.stringify(['courses', categoryId, keyword, language, listRetry]) : null;
  const courses = usePagedList<DesktopAcademyCourse>(listKey, async (cursor) =>
    byLastId(await listAcademyCourses({ input: coursesInput(categoryId, keyword, cursor), locale: language })),
  );

  const courseId = courses.selected;
  const courseKey = listKey !== null && courseId !== null ? JSON.stringify([listKey, courseId, courseRetry]) : null;
  const course = useDetailWithPages<DesktopAcademyCourse, DesktopAcademyLesson>(
    courseKey,
    () => getAcademyCourse({ courseId: courseId ?? 0, locale: language }),
    async (cursor) => byLastId(await listAcademyLessons({ courseId: courseId ?? 0, ...(cursor !== null ? { lastId: cursor } : {}), locale: language })),
  );

  const lessonId = pick.courseKey === courseKey ? pick.id : null;
  const lesson = lessonId === null ? null : (course.items.find((entry) => entry.id === lessonId) ?? null);

  const reader = () => {
    if (course.failed) return <RetryButton onRetry={retryCourse} />;
    const detail = course.detail;
    if (detail === null) {
      return <ReaderEmpty title={t(course.loading ? 'academy:common.loading' : 'academyDesktop.selectCourse')} hint={t('academyDesktop.courseHint')} />;
    }
    const instructor = detail.instructor ? `${t('academy:courses.detail.instructor')} · ${detail.instructor}\u3000` : '';
    const lessonsCount = detail.totalLessons !== null ? t('academy:courses.lessonsCount', { count: detail.totalLessons }) : '';
    return (
      <>
        <div className={detail.coverImage ? 'academy-reader-head has-cover' : 'academy-reader-head'}>
          {detail.coverImage ? <img className="academy-reader-cover course" src={detail.coverImage} alt="" /> : null}
          <div>
            <span className="eyebrow">{detail.categoryName ?? t('academy:courses.title')}</span>
            <h2>{detail.title}</h2>
            {detail.subtitle ? <p>{detail.subtitle}</p> : null}
            {detail.description ? <p>{detail.description}</p> : null}
            {instructor || lessonsCount ? <small>{`${instructor}${lessonsCount}`}</small> : null}
          </div>
        </div>
        {lesson === null ? (
          <div className="academy-reader-empty chapter-prompt">
            <strong>{`${twoDigits(course.items.length)} / ${detail.totalLessons ?? '—'}`}</strong>
            <p>{t('academyDesktop.selectLesson')}</p>
          </div>
        ) : (
          <article className="academy-chapter-view" data-lesson={lesson.id}>
            <div className="academy-chapter-heading">
              <span className="eyebrow">
                {t('academy:courses.lessons.lessonNumber', { number: lesson.lessonNumber })}
                {lesson.isFreePreview ? ` · ${t('academyDesktop.previewOnly')}` : ''}
              </span>
              <h3>{lesson.title}</h3>
            </div>
            {lesson.description ? <p className="academy-course-description">{lesson.description}</p> : null}
            <LessonVideo key={JSON.stringify([lesson.id, language])} lesson={lesson} language={language} />
          </article>
        )}
      </>
    );
  };

  return (
    <section className="academy-workspace academy-course-workspace">
      <AcademyHeader eyebrow={t('academyDesktop.courseEyebrow')} title={t('academy:courses.title')} hint={t('academyDesktop.courseHint')} />
      <div className="academy-areas">
        <aside className="academy-library">
          <SearchForm placeholder={t('academy:courses.searchPlaceholder')} label={t('academy:search.title')} onSearch={setKeyword} />
          <div className="academy-filters">
            <FilterButton selected={categoryId === null} label={t('academyDesktop.all')} onClick={() => setCategoryId(null)} />
            {categories.map((entry) => (
              <FilterButton key={entry.id} selected={categoryId === entry.id} label={entry.name} onClick={() => setCategoryId(entry.id)} />
            ))}
          </div>
          <ListColumn
            inHost={inHost}
            heading={t('academy:courses.title')}
            texts={{ loading: t('academy:common.loading'), empty: t('academy:courses.empty'), loadMore: t('academy:library.allBooks.loadMore') }}
            entries={courses.items.map((entry) => ({
              id: entry.id,
              title: entry.title,
              second: entry.categoryName ?? categories.find((c) => c.id === entry.categoryId)?.name ?? t('academy:courses.title'),
              cover: entry.coverImage,
            }))}
            loading={courses.loading}
            failed={courses.failed}
            hasMore={courses.hasMore}
            selected={courses.selected}
            onSelect={courses.select}
            onRetry={retryList}
            onLoadMore={courses.loadMore}
          />
        </aside>
        <main className="academy-reader">{reader()}</main>
        <ContentsColumn
          heading={t('academy:courses.lessons.title')}
          note={t('academyDesktop.coursePending')}
          entries={course.items.map((entry) => ({ id: entry.id, number: entry.lessonNumber, title: entry.title, open: entry.isFreePreview }))}
          selected={lesson?.id ?? null}
          hasMore={course.hasMore}
          loading={course.loading}
          onSelect={(id) => setPick({ courseKey, id })}
          onLoadMore={course.loadMore}
        />
      </div>
    </section>
  );
}
