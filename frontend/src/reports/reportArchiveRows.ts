// Texts of the report archive: its rows of the `desktop` namespace.
// Columns: key, zh-Hans, zh-Hant, en, es, ja, ko, th.
import type { DesktopRow, SingularRow } from '../i18n/desktopRow';

export const REPORT_ARCHIVE_ROWS: readonly DesktopRow[] = [
  ['reportArchive.description', '命理、紫微、灵机坊与问卜的全部报告集中在这里：按类型与文字查找，跟进生成进度，随时打开阅读。', '命理、紫微、靈機坊與問卜的全部報告集中在這裡：按類型與文字查找，追蹤生成進度，隨時打開閱讀。', 'Every destiny, Zi Wei, Lingji and divination report in one place: find them by type or text, follow those still being written and open any finished one.', 'Todos tus informes de destino, Zi Wei, Lingji y adivinación en un solo lugar: búscalos por tipo o texto, sigue los que se están redactando y abre los terminados.', '命理・紫微・霊機坊・占いのレポートをひとまとめに。種類や文字で探し、作成中のものを見守り、完成したものをいつでも開けます。', '명리, 자미, 영기방, 점술 보고서를 한곳에 모았습니다. 종류나 글자로 찾고, 작성 중인 보고서를 지켜보며, 완성된 보고서를 바로 열어 보세요.', 'รายงานดวงชะตา จื่อเวย หลิงจี และการพยากรณ์ทั้งหมดในที่เดียว ค้นหาตามประเภทหรือข้อความ ติดตามรายงานที่กำลังเขียน และเปิดอ่านรายงานที่เสร็จแล้วได้ทุกเมื่อ'],
  ['reportArchive.summary', '报告概览', '報告概覽', 'Report overview', 'Resumen de informes', 'レポートの概要', '보고서 요약', 'ภาพรวมรายงาน'],
  ['reportArchive.total', '报告总数', '報告總數', 'Total', 'Total', '合計', '전체', 'ทั้งหมด'],
  ['reportArchive.loadedCompleted', '已载入完成', '已載入完成', 'Completed (loaded)', 'Completados (cargados)', '完了（読み込み済み）', '완료(불러옴)', 'เสร็จแล้ว (ที่โหลด)'],
  ['reportArchive.generating', '生成中', '生成中', 'Generating', 'Generando', '作成中', '생성 중', 'กำลังสร้าง'],
  ['reportArchive.signInTitle', '登录后查看报告库', '登入後查看報告庫', 'Sign in to see your reports', 'Inicia sesión para ver tus informes', 'ログインしてレポートを表示', '로그인하고 보고서를 확인하세요', 'เข้าสู่ระบบเพื่อดูรายงานของคุณ'],
  ['reportArchive.signInDescription', '报告属于账号数据。登录后会同时载入命理、灵机与问卜历史，不会把报告正文保存在浏览器中。', '報告屬於帳號資料。登入後會同時載入命理、靈機與問卜歷史，不會把報告正文保存在瀏覽器中。', 'Reports belong to your account. Destiny, Lingji, and divination history loads together without storing report content in the browser.', 'Los informes pertenecen a tu cuenta. El historial de destino, Lingji y adivinación se carga a la vez sin guardar el contenido de los informes en el navegador.', 'レポートはアカウントのデータです。ログインすると命理・霊機・占いの履歴をまとめて読み込み、本文をブラウザーに保存することはありません。', '보고서는 계정 데이터입니다. 로그인하면 명리, 영기, 점술 기록을 함께 불러오며 보고서 본문을 브라우저에 저장하지 않습니다.', 'รายงานเป็นข้อมูลของบัญชี เมื่อเข้าสู่ระบบ ประวัติดวงชะตา หลิงจี และการพยากรณ์จะโหลดพร้อมกันโดยไม่เก็บเนื้อหารายงานไว้ในเบราว์เซอร์'],
  ['reportArchive.family', '报告类别', '報告類別', 'Report family', 'Familia de informes', 'レポートの系統', '보고서 분류', 'กลุ่มรายงาน'],
  ['reportArchive.all', '全部报告', '全部報告', 'All reports', 'Todos los informes', 'すべてのレポート', '모든 보고서', 'รายงานทั้งหมด'],
  ['reportArchive.bazi', '八字命理', '八字命理', 'Bazi', 'Bazi', '四柱推命', '사주명리', 'ปาจื้อ'],
  ['reportArchive.ziwei', '紫微斗数', '紫微斗數', 'Zi Wei Dou Shu', 'Zi Wei Dou Shu', '紫微斗数', '자미두수', 'จื่อเวยโต้วซู่'],
  ['reportArchive.lingji', '灵机坊', '靈機坊', 'Lingji', 'Lingji', '霊機坊', '영기방', 'หลิงจี'],
  ['reportArchive.divination', '问卜', '問卜', 'Divination', 'Adivinación', '占い', '점술', 'การพยากรณ์'],
  ['reportArchive.reportTypes', '报告类型', '報告類型', 'Report types', 'Tipos de informe', 'レポートの種類', '보고서 종류', 'ประเภทรายงาน'],
  ['reportArchive.allTypes', '全部类型', '全部類型', 'All types', 'Todos los tipos', 'すべての種類', '모든 종류', 'ทุกประเภท'],
  ['reportArchive.search', '搜索标题、命盘、干支或类型', '搜尋標題、命盤、干支或類型', 'Search title, chart, stem-branch or type', 'Buscar título, carta, tronco-rama o tipo', 'タイトル・命盤・干支・種類で検索', '제목, 명반, 간지, 종류로 검색', 'ค้นหาชื่อ ดวง ก้านกิ่ง หรือประเภท'],
  ['reportArchive.status', '状态', '狀態', 'Status', 'Estado', '状態', '상태', 'สถานะ'],
  ['reportArchive.statusAll', '全部', '全部', 'All', 'Todos', 'すべて', '전체', 'ทั้งหมด'],
  ['reportArchive.statusCompleted', '已完成', '已完成', 'Completed', 'Completado', '完了', '완료', 'เสร็จแล้ว'],
  ['reportArchive.statusGenerating', '生成中', '生成中', 'Generating', 'Generando', '作成中', '생성 중', 'กำลังสร้าง'],
  ['reportArchive.statusFailed', '生成失败', '生成失敗', 'Failed', 'Fallido', '作成失敗', '생성 실패', 'สร้างไม่สำเร็จ'],
  ['reportArchive.statusNone', '未生成报告', '未生成報告', 'No report', 'Sin informe', 'レポートなし', '보고서 없음', 'ไม่มีรายงาน'],
  ['reportArchive.refresh', '刷新', '重新整理', 'Refresh', 'Actualizar', '再読み込み', '새로고침', 'รีเฟรช'],
  ['reportArchive.partial', '{{count}} 个报告来源暂时不可用，其他结果已正常显示。', '{{count}} 個報告來源暫時無法使用，其他結果已正常顯示。', '{{count}} report sources are temporarily unavailable; the remaining results are shown.', '{{count}} fuentes de informes no están disponibles por ahora; se muestran los demás resultados.', '{{count}} 件のレポート取得元が一時的に利用できません。ほかの結果は表示しています。', '보고서 출처 {{count}}곳을 잠시 사용할 수 없습니다. 나머지 결과는 정상적으로 표시됩니다.', 'แหล่งรายงาน {{count}} แหล่งใช้งานไม่ได้ชั่วคราว ผลลัพธ์อื่นแสดงตามปกติ'],
  ['reportArchive.retry', '重试', '重試', 'Retry', 'Reintentar', '再試行', '다시 시도', 'ลองอีกครั้ง'],
  ['reportArchive.noMatches', '没有符合条件的报告', '沒有符合條件的報告', 'No matching reports', 'No hay informes que coincidan', '条件に合うレポートはありません', '조건에 맞는 보고서가 없습니다', 'ไม่มีรายงานที่ตรงกัน'],
  ['reportArchive.noMatchesDescription', '换个关键词或状态再试，或清除筛选。', '換個關鍵字或狀態再試，或清除篩選。', 'Try other words or another status, or clear the filters.', 'Prueba otras palabras u otro estado, o borra los filtros.', '別の言葉や状態で試すか、絞り込みを解除してください。', '다른 검색어나 상태로 시도하거나 필터를 지우세요.', 'ลองใช้คำอื่นหรือสถานะอื่น หรือล้างตัวกรอง'],
  ['reportArchive.empty', '还没有报告', '還沒有報告', 'No reports yet', 'Aún no hay informes', 'まだレポートはありません', '아직 보고서가 없습니다', 'ยังไม่มีรายงาน'],
  ['reportArchive.emptyDescription', '在命盘、灵机坊或问卜中生成的报告会出现在这里。', '在命盤、靈機坊或問卜中生成的報告會出現在這裡。', 'Reports you create from a chart, in Lingji or from a divination appear here.', 'Los informes que generes desde una carta, en Lingji o desde una adivinación aparecerán aquí.', '命盤・霊機坊・占いで作成したレポートがここに表示されます。', '명반, 영기방, 점술에서 만든 보고서가 여기에 표시됩니다.', 'รายงานที่คุณสร้างจากดวง ในหลิงจี หรือจากการพยากรณ์จะแสดงที่นี่'],
  ['reportArchive.loaded', '当前显示 {{count}} 份 · 共 {{total}} 份', '目前顯示 {{count}} 份 · 共 {{total}} 份', 'Showing {{count}} of {{total}}', 'Mostrando {{count}} de {{total}}', '{{total}} 件中 {{count}} 件を表示', '전체 {{total}}건 중 {{count}}건 표시', 'แสดง {{count}} จาก {{total}}'],
  ['reportArchive.clear', '清除筛选', '清除篩選', 'Clear filters', 'Borrar filtros', '絞り込みを解除', '필터 지우기', 'ล้างตัวกรอง'],
  ['reportArchive.self', '我自己', '我自己', 'My chart', 'Mi carta', '自分の命盤', '내 명반', 'ดวงของฉัน'],
  ['reportArchive.archiveNumber', '命盘档案 #{{id}}', '命盤檔案 #{{id}}', 'Chart record #{{id}}', 'Carta n.º {{id}}', '命盤記録 #{{id}}', '명반 기록 #{{id}}', 'บันทึกดวง #{{id}}'],
  ['reportArchive.divinationUntitled', '未命名问卜', '未命名問卜', 'Untitled divination', 'Adivinación sin título', '無題の占い', '제목 없는 점', 'การพยากรณ์ที่ไม่มีชื่อ'],
  ['reportArchive.noDate', '时间待同步', '時間待同步', 'Date pending', 'Fecha pendiente', '日時は同期待ち', '날짜 동기화 대기', 'รอซิงก์วันที่'],
  ['reportArchive.back', '返回报告库', '返回報告庫', 'Back to reports', 'Volver a los informes', 'レポート一覧に戻る', '보고서 목록으로', 'กลับไปที่รายงาน'],
  ['reportArchive.detailFailed', '报告正文加载失败，请稍后重试。', '報告正文載入失敗，請稍後重試。', 'The report could not be loaded. Try again shortly.', 'No se pudo cargar el informe. Inténtalo de nuevo en un momento.', 'レポート本文を読み込めませんでした。しばらくしてからもう一度お試しください。', '보고서 본문을 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดเนื้อหารายงานไม่สำเร็จ โปรดลองอีกครั้งในภายหลัง'],
  ['reportArchive.loadFailed', '报告列表加载失败，请稍后重试。', '報告列表載入失敗，請稍後重試。', 'The report list could not be loaded. Try again shortly.', 'No se pudo cargar la lista de informes. Inténtalo de nuevo en un momento.', 'レポート一覧を読み込めませんでした。しばらくしてからもう一度お試しください。', '보고서 목록을 불러오지 못했습니다. 잠시 후 다시 시도하세요.', 'โหลดรายการรายงานไม่สำเร็จ โปรดลองอีกครั้งในภายหลัง'],
  ['reportArchive.loadingMore', '正在载入更多…', '正在載入更多…', 'Loading more…', 'Cargando más…', 'さらに読み込み中…', '더 불러오는 중…', 'กำลังโหลดเพิ่ม…'],
  ['reportArchive.loadMore', '载入更多', '載入更多', 'Load more', 'Cargar más', 'さらに読み込む', '더 불러오기', 'โหลดเพิ่ม'],
  ['reportArchive.allLoaded', '当前范围已全部载入', '目前範圍已全部載入', 'All reports in this view are loaded', 'Se cargaron todos los informes de esta vista', 'この範囲のレポートはすべて読み込みました', '이 범위의 보고서를 모두 불러왔습니다', 'โหลดรายงานในมุมมองนี้ครบแล้ว'],
  ['reportArchive.opening', '正在打开…', '正在開啟…', 'Opening…', 'Abriendo…', '開いています…', '여는 중…', 'กำลังเปิด…'],
];

/** The singular forms of the counted texts above. */
export const REPORT_ARCHIVE_SINGULARS: readonly SingularRow[] = [
  ['reportArchive.partial', '{{count}} report source is temporarily unavailable; the remaining results are shown.', '{{count}} fuente de informes no está disponible por ahora; se muestran los demás resultados.'],
  ['reportArchive.loaded', 'Showing {{count}} of {{total}}', 'Mostrando {{count}} de {{total}}'],
];
