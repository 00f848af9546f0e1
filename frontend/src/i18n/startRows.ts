// Labels of the interim start page (runtime facts and the host probe); they go
// when the application frame replaces that page.
import type { DesktopRow } from './desktopRow';

export const START_ROWS: readonly DesktopRow[] = [
  ['start.runtimeAria', '运行信息', '執行資訊', 'Runtime', 'Entorno de ejecución', '実行環境', '실행 환경', 'ข้อมูลการทำงาน'],
  ['start.platform', '平台', '平台', 'Platform', 'Plataforma', 'プラットフォーム', '플랫폼', 'แพลตฟอร์ม'],
  ['start.channel', '分发渠道', '發行管道', 'Channel', 'Canal', '配布チャネル', '배포 채널', 'ช่องทางเผยแพร่'],
  ['start.version', '版本', '版本', 'Version', 'Versión', 'バージョン', '버전', 'เวอร์ชัน'],
  ['start.service', '服务地址', '服務位址', 'Service', 'Servicio', 'サービス', '서비스', 'บริการ'],
  ['start.probeAnswered', '宿主应答了未知命令', '主機回應了未知的命令', 'The host answered an unknown command', 'El anfitrión respondió a un comando desconocido', 'ホストが未知のコマンドに応答しました', '호스트가 알 수 없는 명령에 응답했습니다', 'โฮสต์ตอบคำสั่งที่ไม่รู้จัก'],
];
