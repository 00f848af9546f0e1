// The `bazi` namespace in ja, fetched the first time that language is shown:
// for now the reference dictionary of the inspector.
import dictionary from '../dictionary/ja';
import type { TextTree } from '../../../i18n/textTree';

const texts: TextTree = { ...dictionary };

export default texts;
