// The bazi workspace's texts in zh-Hant; an empty tree until that workspace supplies them.
import type { TextTree } from '../textTree';

const texts: TextTree = {};

export default texts;
